/*
 * Turns a centre and size into a Bullet box and a volume. Setters ignore non-finite values and
 * otherwise report the change, so a collider already in the world is updated.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

void BoxCollider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    if (!IsFinite(size)) return;
    size_ = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale, bool) const {
    // Bullet takes half extents: size 4 at scale 0.5 gives 1. The floor keeps a zero size from
    // making a flat box.
    Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps its margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::Volume(const Vec3& scale) const {
    Vec3 s = size_ * scale;
    return s.x * s.y * s.z;
}

} // namespace engine
