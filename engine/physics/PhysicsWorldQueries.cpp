// Ray casts, sphere casts and overlap tests against the world as of the last step.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

// Stands in for an infinite maxDistance. The end point is origin + d * length, and an infinite
// length would make it infinite, or NaN on an axis where d is 0.
constexpr float kMaxQueryDistance = 100000.0f;

// The layer range is tested before the shift, because shifting a 32-bit mask by a negative count
// or by 32 or more is undefined. A mask of 5 (binary 101) admits layers 0 and 2.
bool Wanted(const Collider* c, LayerMask mask, QueryTriggers triggers) {
    if (!c) return false;
    if (c->IsTrigger() && triggers == QueryTriggers::Ignore) return false;
    int layer = c->gameObject().Layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// For a compound shape Bullet passes the child's index in m_triangleIndex. Without shape info the
// result is -1, meaning no particular child.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Finds the nearest collider that passes Wanted. Bullet's base class keeps the point, normal and
// fraction, while this adds which collider they belong to.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    // Lets every object through Bullet's group and mask test, so that Wanted alone decides by
    // layer and trigger.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray at its current length, so an unwanted
        // collider hides nothing behind it. With an ignored trigger at 0.3 and a wall at 0.6, the
        // wall is reported.
        if (!Wanted(c, mask, triggers)) return m_closestHitFraction;
        // Bullet reports only hits no farther than the closest so far, so the last collider stored
        // is the nearest and matches the base class's point and normal.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The counterpart of RayCallback for a swept shape, with the same rule that a rejected collider
// must not shorten the sweep.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    SweepCallback(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!Wanted(c, mask, triggers)) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Gathers every wanted collider instead of the nearest. One collider can produce several contact
// points, hence the search in found before adding.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    OverlapCallback(LayerMask m, QueryTriggers t, const btCollisionObject* p) : mask(m), triggers(t), probe(p) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points where the shapes are close but still apart; a positive
        // distance marks such a gap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may put the probe on either side. The collider is looked up from the other side,
        // with that side's own index.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        Collider* c = firstIsProbe ? ColliderOf(w1->getCollisionObject(), index1) : ColliderOf(w0->getCollisionObject(), index0);
        if (Wanted(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Reads c without a check, so callers must first make sure that a collider was hit.
RaycastHit HitOf(Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = ToGlm(point);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    return hit;
}

} // namespace

// The direction is normalised, so its length has no effect and the hit fraction converts straight
// to distance: a fraction of 0.2 on a 50 unit ray is a hit at 10.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    Vec3 d = SafeNormalize(direction);
    float length = std::min(maxDistance, kMaxQueryDistance);
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones.
    if (d == Vec3(0.0f) || !(length > 0.0f) || !IsFinite(origin)) return std::nullopt;
    btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    RayCallback cb(from, to, mask, triggers);
    bt_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    return HitOf(cb.collider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
}

// The distance returned is how far the centre travelled, not how far away the hit point is. A
// sphere of radius 1 sent straight at a wall 10 units away reports about 9, with the point on the
// wall.
std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    Vec3 d = SafeNormalize(direction);
    float length = std::min(maxDistance, kMaxQueryDistance);
    if (d == Vec3(0.0f) || !(length > 0.0f) || !(radius > 0.0f) || !IsFinite(origin)) return std::nullopt;
    btSphereShape sphere(radius);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    SweepCallback cb(from, to, mask, triggers);
    bt_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    return HitOf(cb.collider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
}

// Tests a temporary object that is never added to the world, so the query leaves the simulation's
// pairs alone. A radius that is zero, negative or NaN gives an empty list.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
    if (!(radius > 0.0f) || !IsFinite(center)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(mask, triggers, &probe);
    bt_->world.contactTest(&probe, cb);
    // The order in which Bullet visits objects depends on its broadphase; sorting by id makes the
    // result independent of that.
    std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    return cb.found;
}

} // namespace engine
