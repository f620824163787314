#pragma once

// The city's living parts in content: "PedestrianControl", "PedestrianSidewalkControl" and
// "WeatherSystem" (its presets inline, each sky as its three gradient colours).
void RegisterWorldComponentTypes();
