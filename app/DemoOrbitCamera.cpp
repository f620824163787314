/*
 * Derives the whole pose from one angle, so changes to center, radius or height show on the next
 * update; angle 0 lies towards +z.
 */
#include "app/DemoOrbitCamera.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void DemoOrbitCamera::Update() {
    angle += degreesPerSecond * engine::Time::deltaTime();
    Place();
}

void DemoOrbitCamera::Place() {
    float a = engine::Mathf::Deg2Rad * angle;
    transform().SetPosition(center + engine::Vec3(std::sin(a) * radius, height, std::cos(a) * radius));
    transform().LookAt(center + engine::Vec3(0.0f, 4.0f, 0.0f));
}
