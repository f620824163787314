#pragma once

namespace engine {
class Engine;
}

// The test ground (assets/vehicle/TestGround.json): a large flat pad with a grid, a long straight
// with distance boards, a slalom of cones, ramps and a banked oval, under a sky; the player's car
// at the start line with the chase camera behind it, the touch controls and a small HUD. The
// engine needs a PhysicsWorld. Damaged content gives one error in the log and an empty scene.
void BuildDriveScene(engine::Engine& engine);
