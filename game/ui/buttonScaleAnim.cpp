/*
 * Computes the pulse from absolute game time, so buttons with the same setting stay in step.
 */
#include "game/ui/buttonScaleAnim.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

void buttonScaleAnim::Update() {
    float t = engine::Time::time();
    // Swings between 0.96 and 1.04 nearly twice a second, or 0.99 and 1.01 for HalfDoze.
    scaleValue = HalfDoze ? 1.0f + std::sin(6.0f * t) * 0.01f : 1.0f + std::sin(12.0f * t) * 0.04f;
    transform().SetLocalScale(engine::Vec3(scaleValue));
    if (!RotateZ) return;
    engine::Vec3 angles = transform().LocalEulerAngles();
    angles.z -= (HalfDoze ? 30.0f : 60.0f) * engine::Time::deltaTime();
    transform().SetLocalEulerAngles(angles);
}
