/*
 * Re-centres the world on its object once that has gone too far: at (90, 5, 60) the distance is
 * about 108, so with a threshold of 100 the shift is (-90, 0, -60).
 */
#include "game/vehicle/FloatingOrigin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/RigidBody.h"

#include <cmath>

void FloatingOrigin::LateUpdate() {
    const engine::Vec3 p = transform().Position();
    if (std::sqrt(p.x * p.x + p.z * p.z) <= threshold) return;
    engine::WorldOrigin::Shift(engine::Vec3(-p.x, 0.0f, -p.z));
    if (physicsThreshold <= 0.0f) return;
    const float far = physicsThreshold * physicsThreshold;
    for (engine::RigidBody* body : gameObject().engine().FindObjectsOfType<engine::RigidBody>(true)) {
        // Read after the shift, so distances count from the new origin.
        const engine::Vec3 at = body->transform().Position();
        body->SetKeptAwake(glm::dot(at, at) > far);
    }
}
