/*
 * Circles the object round a pivot, holding its place as yaw, pitch and distance. OnEnable derives
 * those three from where the object stands, LateUpdate changes them by drag or by drift and
 * easing, and Place turns them back into a position and a view direction.
 */
#include "engine/render/OrbitCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec3 OrbitCamera::Pivot() const { return target ? target->transform().TransformPoint(pivot) : pivot; }

void OrbitCamera::OnEnable() {
    Vec3 offset = transform().Position() - Pivot();
    float flat = glm::length(Vec2(offset.x, offset.z));
    currentDistance_ = glm::length(offset);
    // Within a millimetre of the pivot the offset gives no usable direction, so the configured
    // distance and pitch apply at once.
    if (currentDistance_ < 1e-3f) {
        currentDistance_ = distance;
        currentPitch_ = pitch;
        yaw_ = 0;
    } else {
        // The inverse of Place: an offset of (0, 3, 3) gives pitch 45 and yaw 0.
        currentPitch_ = std::atan2(offset.y, flat) * Mathf::Rad2Deg;
        yaw_ = std::atan2(offset.x, offset.z) * Mathf::Rad2Deg;
    }
    pitchVelocity_ = distanceVelocity_ = 0;
    finger_ = -1;
    // Large enough that the drift starts on the first frame instead of waiting out
    // resumeAfterSeconds.
    idle_ = 1e9f;
}

void OrbitCamera::LateUpdate() {
    float dt = Time::deltaTime();
    bool dragging = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && finger_ < 0) {
            // A touch that lands on the UI belongs to the UI.
            auto* ui = gameObject().engine().GetSystem<UiSystem>();
            if (!ui || !ui->HitTest(t.position)) finger_ = t.fingerId;
        }
        if (t.fingerId != finger_) continue;
        if (t.phase == TouchPhase::Ended) {
            finger_ = -1;
            continue;
        }
        dragging = true;
        yaw_ += t.deltaPosition.x * dragDegreesPerPixel;
        // At the default 0.25 degrees per pixel, a y delta of 40 takes pitch 12 down to 2, the
        // lower limit.
        currentPitch_ = Mathf::Clamp(currentPitch_ - t.deltaPosition.y * dragDegreesPerPixel, minPitch, maxPitch);
    }
    idle_ = dragging ? 0.0f : idle_ + dt;
    if (idle_ >= resumeAfterSeconds) {
        yaw_ += autoRotateSpeed * dt;
        currentPitch_ = Mathf::SmoothDamp(currentPitch_, Mathf::Clamp(pitch, minPitch, maxPitch), pitchVelocity_,
                                          easeSeconds, dt);
    }
    currentDistance_ = Mathf::SmoothDamp(currentDistance_, distance, distanceVelocity_, easeSeconds, dt);
    Place();
}

void OrbitCamera::Place() {
    float p = currentPitch_ * Mathf::Deg2Rad, y = yaw_ * Mathf::Deg2Rad;
    // A unit vector, so scaling it by the distance is exact; yaw 0 and pitch 0 lie on the pivot's
    // +Z side.
    Vec3 offset{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    Vec3 center = Pivot();
    transform().SetPosition(center + offset * currentDistance_);
    transform().LookAt(center);
}

} // namespace engine
