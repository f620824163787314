#pragma once

// Registers every component type the game's content files may carry with engine::ComponentTypes:
// the engine's (UI, renderer, physics, vehicle, the orbit camera), localization's, the player
// car's, the garage's, the test ground's helpers (Repeat, BankedTrack, DriveHud) and the UI's small
// animations. Scene builders call it before loading content; calling it again does no harm.
void RegisterSceneComponentTypes();
