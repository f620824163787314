#pragma once

// Registers the test ground's content helpers (Repeat, BankedTrack, DriveHud) with the content registry,
// and the player car's components. Calling it again does no harm.
void RegisterSceneComponentTypes();
