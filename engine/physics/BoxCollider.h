#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size around a centre, both in the object's local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool onBody) const override;
    Vec3 LocalCenter() const override { return center_; }
    float Volume(const Vec3& scale) const override;

    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

} // namespace engine
