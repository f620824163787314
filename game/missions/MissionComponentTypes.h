#pragma once

// Registers the mission point ("RacePoint") with engine::ComponentTypes, so the city's content
// can carry mission points. Calling it again does no harm.
void RegisterMissionComponentTypes();
