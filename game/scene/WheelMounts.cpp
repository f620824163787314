/*
 * Copies each wheel collider's world pose to the mount with the same index, skipping pairs where
 * either one is gone.
 */
#include "game/scene/WheelMounts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/WheelCollider.h"

void WheelMounts::LateUpdate() {
    for (size_t k = 0; k < wheels.size(); ++k) {
        if (!wheels[k] || !mounts[k]) continue;
        engine::Vec3 position;
        engine::Quat rotation;
        wheels[k]->GetWorldPose(position, rotation);
        mounts[k]->transform().SetPositionAndRotation(position, rotation);
    }
}
