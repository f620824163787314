#pragma once
// What the physics module's sources share about Bullet: conversions between our glm types and
// Bullet's (both use the same raw coordinates and quaternion convention, so these are plain
// copies) and how Bullet objects map back to colliders.
#include "engine/core/Math.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btTransform.h>

namespace engine {

class Collider;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Every collider's shape carries the collider as its user pointer; a body's object has a
// compound shape whose children are its colliders' shapes. A Bullet object's user index is the
// id of the body it belongs to (0 for static colliders).
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
            if (compound->getNumChildShapes() != 1) return nullptr;
            childIndex = 0;
        }
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

} // namespace engine
