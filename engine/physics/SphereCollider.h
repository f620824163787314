#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a centre in the object's local space; the largest axis of the object's scale
// scales the radius.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool onBody) const override;
    Vec3 LocalCenter() const override { return center_; }
    float Volume(const Vec3& scale) const override;

    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace engine
