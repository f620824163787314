#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Engine;
}

// The test ground (assets/vehicle/TestGround.json): a large flat pad with a grid, a long straight
// with distance boards, a slalom of cones, ramps and a banked oval, under a sky; the player's car
// at the start line with the chase camera behind it, the touch controls and a small HUD. The
// engine needs a PhysicsWorld. Damaged content gives one error in the log and an empty scene.
void BuildDriveScene(engine::Engine& engine);

// The test ground without its car: the environment (sky, fog, ambient light), the ground friction
// table and the objects of assets/vehicle/TestGround.json (its sun, its chase camera "Main
// Camera", the ground), each added to `made`; where and which way the player's car starts. Damaged
// content throws an AssetError.
struct TestGround {
    engine::Vec3 spawn{0.0f};
    float heading = 0.0f;
};
TestGround BuildTestGround(engine::Engine& engine, std::vector<engine::Ref<engine::GameObject>>& made);
