/*
 * Compares how far two wheels are extended and applies opposite forces at them to resist body
 * roll.
 */
#include "game/vehicle/AntiRollBar.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

void AntiRollBar::Start() { carRigidBody = GetComponent<RigidBody>(); }

float AntiRollBar::Travel(const WheelCollider& wheel) {
    WheelHit hit;
    if (!wheel.GetGroundHit(hit) || !(wheel.suspensionDistance > 0.0f)) return 1.0f;
    float h = wheel.transform().InverseTransformPoint(hit.point).y;
    // With radius 0.35, travel 0.2 and contact 0.45 below the wheel's origin, this gives 0.5.
    return (-h - wheel.radius) / wheel.suspensionDistance;
}

void AntiRollBar::FixedUpdate() {
    if (!WheelL || !WheelR || !carRigidBody) return;
    float travelL = Travel(*WheelL);
    float travelR = Travel(*WheelR);
    // Left at 0.3 and right at 0.8 give -2500, which pushes the left side up and the right side
    // down.
    float force = (travelL - travelR) * AntiRoll;
    carRigidBody->AddForceAtPosition(WheelL->transform().Up() * -force, WheelL->transform().Position());
    carRigidBody->AddForceAtPosition(WheelR->transform().Up() * force, WheelR->transform().Position());
}
