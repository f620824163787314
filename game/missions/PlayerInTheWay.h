#pragma once
#include "engine/core/Math.h"

namespace engine {
class BoxCollider;
class NavMeshAgent;
} // namespace engine

// The racers' and the companion's bodies are kinematic: one driven into the player's car would
// shove it aside with no limit of force, so they give way to it instead.

// The agent speed (m/s) to use instead of `speed` this frame: an agent whose path runs into the
// player's car brakes to stop short of it, or to keep the car's own pace along the path.
float SpeedClearOfPlayer(const engine::NavMeshAgent& agent, float speed);

// Where a car body, its shape `box`, moving from `from` towards `to` stops: short of the player's
// car when that is in its way.
engine::Vec3 StepClearOfPlayer(const engine::BoxCollider& box, const engine::Vec3& from, const engine::Vec3& to);
