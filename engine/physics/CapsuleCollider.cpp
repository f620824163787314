/*
 * Turns a centre, radius, full height and axis into a Bullet capsule and a volume, both derived
 * from Scaled so that they agree. Setters report each accepted change to the world.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numbers>

namespace engine {

void CapsuleCollider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    height_ = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}

// With radius 0.5 and height 2 along Y, a scale of (1, 2, 3) gives radius 0.5 * 3 = 1.5 and a
// straight part of 2 * 2 - 2 * 1.5 = 1. A height below two radii leaves 0, a sphere.
void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& straight) const {
    int axis = static_cast<int>(direction_);
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = std::max(radius_ * across, 1e-3f);
    straight = std::max(height_ * scale[axis] - 2.0f * radius, 0.0f);
}

// Bullet's capsules take the length between the cap centres, not the full height.
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale, bool) const {
    float radius, straight;
    Scaled(scale, radius, straight);
    switch (direction_) {
    case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case CapsuleDirection::Y: return std::make_unique<btCapsuleShape>(radius, straight);
    case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    }
    return nullptr;
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    float radius, straight;
    Scaled(scale, radius, straight);
    // A cylinder plus the two caps, which together make one sphere.
    return std::numbers::pi_v<float> * radius * radius * (straight + 4.0f / 3.0f * radius);
}

} // namespace engine
