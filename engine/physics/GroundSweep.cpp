#include "engine/physics/GroundSweep.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>


namespace engine {

namespace {

struct Candidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& found;
    int skipBody;
    Candidates(std::vector<const btCollisionObject*>& f, int skip) : found(f), skipBody(skip) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != skipBody && o->hasContactResponse()) found.push_back(o);
        return true;
    }
};

bool Meets(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    return TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, lo, hi);
}

// Whether a hit's normal (in the object's frame unless inWorld) leans toward up by minCosine.
bool Upward(const btCollisionObject* o, const btVector3& normal, bool inWorld, const btVector3& up, btScalar minCosine) {
    return (inWorld ? normal : o->getWorldTransform().getBasis() * normal).dot(up) >= minCosine;
}

struct Ray : btCollisionWorld::ClosestRayResultCallback {
    btVector3 up;
    btScalar minCosine;
    int childIndex = -1;
    Ray(const btVector3& from, const btVector3& to, const btVector3& axis, btScalar cosine)
        : ClosestRayResultCallback(from, to), up(axis), minCosine(cosine) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // the default is off by centimetres on big boxes
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (!Upward(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace, up, minCosine)) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    btVector3 up;
    btScalar minCosine;
    int childIndex = -1;
    Sweep(const btVector3& from, const btVector3& to, const btVector3& axis, btScalar cosine)
        : ClosestConvexResultCallback(from, to), up(axis), minCosine(cosine) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!Upward(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace, up, minCosine))
            return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

} // namespace

const GroundCandidates& FindGroundCandidates(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                                             int skipBody) {
    thread_local GroundCandidates found;
    found.clear();
    Candidates candidates(found, skipBody);
    world.getBroadphase()->aabbTest(lo, hi, candidates);
    return found;
}

bool SweepGround(const GroundCandidates& candidates, float radius, const btVector3& from, const btVector3& to,
                 const btVector3& up, float minCosine, GroundSweepHit& hit) {
    const btVector3 reach(radius, radius, radius);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= reach;
    hi += reach;
    const btSphereShape sphere(radius);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    Sweep sweep(from, to, up, minCosine);
    for (const btCollisionObject* o : candidates)
        if (Meets(o, lo, hi))
            btCollisionWorld::objectQuerySingle(&sphere, fromPose, toPose, const_cast<btCollisionObject*>(o),
                                                o->getCollisionShape(), o->getWorldTransform(), sweep, 0);
    if (!sweep.hasHit()) return false;
    hit = {sweep.m_hitCollisionObject, sweep.childIndex, sweep.m_hitPointWorld, sweep.m_hitNormalWorld.normalized()};
    return true;
}

bool RayGround(const GroundCandidates& candidates, const btVector3& from, const btVector3& to, const btVector3& up,
               float minCosine, GroundSweepHit& hit) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    Ray ray(from, to, up, minCosine);
    for (const btCollisionObject* o : candidates)
        if (Meets(o, lo, hi))
            btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                            o->getWorldTransform(), ray);
    if (!ray.hasHit()) return false;
    hit = {ray.m_collisionObject, ray.childIndex, ray.m_hitPointWorld, ray.m_hitNormalWorld.normalized()};
    return true;
}

} // namespace engine
