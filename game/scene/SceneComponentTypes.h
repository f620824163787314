#pragma once

// Registers every component type the game's content files may carry (the UI toolkit's, the
// renderer's, localization's and the game's own) with engine::ComponentTypes. Scene builders call
// it before loading content; calling it again does no harm.
void RegisterSceneComponentTypes();
