#pragma once
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X, Y, Z };

// A capsule around a centre in the object's local space: height is the full length along its
// axis, caps included. The scale along the axis scales the height; the larger of the other two
// scales the radius.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool onBody) const override;
    Vec3 LocalCenter() const override { return center_; }
    float Volume(const Vec3& scale) const override;
    // Radius and length of the straight part at a scale.
    void Scaled(const Vec3& scale, float& radius, float& straight) const;

    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace engine
