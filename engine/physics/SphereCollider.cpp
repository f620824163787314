/*
 * Ignores non-finite settings, reports accepted ones through ShapeChanged, and derives both the
 * Bullet shape and the volume from the scaled radius.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numbers>

namespace engine {

void SphereCollider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) return;
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    // A negative radius keeps its size: -2 is stored as 2.
    radius_ = std::fabs(radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale, bool) const {
    // The floor leaves Bullet a sphere of radius 0.001 even when the scaled radius is 0.
    return std::make_unique<btSphereShape>(std::max(radius_ * std::max({scale.x, scale.y, scale.z}), 1e-3f));
}

float SphereCollider::Volume(const Vec3& scale) const {
    // No floor here, unlike CreateShape: radius 0 gives volume 0.
    float r = radius_ * std::max({scale.x, scale.y, scale.z});
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

} // namespace engine
