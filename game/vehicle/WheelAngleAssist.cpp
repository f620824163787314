/*
 * Aims its object at a target and then limits the local yaw.
 */
#include "game/vehicle/WheelAngleAssist.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

using namespace engine;

void WheelAngleAssist::Start() {
    if (!LookTarget) SetEnabled(false);
}

void WheelAngleAssist::Update() {
    if (!LookTarget) return;
    Transform& t = transform();
    t.LookAt(LookTarget->transform().Position());
    Vec3 local = t.LocalEulerAngles();
    // A local yaw of 200 becomes 20; 250 becomes 70 and is cut to 30.
    ClampedAngle = Mathf::Clamp(local.y - 180.0f, -30.0f, 30.0f);
    t.SetLocalEulerAngles({local.x, ClampedAngle, local.z});
}
