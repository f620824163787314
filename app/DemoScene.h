#pragma once

namespace engine {
class Engine;
}

// The default scene until the game's own scenes exist: a lit city block of boxes and trees in fog
// under a sky, falling bodies, fire, smoke, sparks and rain, a route line and a UI panel. Needs the
// renderer and the physics world in the engine.
void BuildDemoScene(engine::Engine& engine);
