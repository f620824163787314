/*
 * Slows bodies in the water: trigger callbacks gather them, and the next physics step drags each
 * once and empties the list.
 */
#include "game/scene/SeaWater.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>

using namespace engine;

void SeaWater::Touch(Collider& other) {
    RigidBody* body = other.AttachedRigidbody();
    if (body && std::find(inside_.begin(), inside_.end(), body) == inside_.end()) inside_.emplace_back(body);
}

void SeaWater::FixedUpdate() {
    const float dt = Time::deltaTime();
    // At a 0.02 s step a drag of 3 keeps 0.94 of the speed; the floor at 0 stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - linearDrag * dt), keepSpin = std::max(0.0f, 1.0f - angularDrag * dt);
    for (const Ref<RigidBody>& body : inside_)
        if (body && !body->IsKinematic()) {
            body->SetVelocity(body->Velocity() * keep);
            body->SetAngularVelocity(body->AngularVelocity() * keepSpin);
        }
    inside_.clear();
}
