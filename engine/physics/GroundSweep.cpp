#include "engine/physics/GroundSweep.h"

#include <btBulletCollisionCommon.h>

#include <vector>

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

struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    btVector3 up;
    btScalar minCosine;
    int childIndex = -1;
    Sweep(const btVector3& from, const btVector3& to, const btVector3& axis, btScalar cosine)
        : ClosestConvexResultCallback(from, to), up(axis), minCosine(cosine) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(up) < minCosine) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

} // namespace

bool SweepGround(btCollisionWorld& world, float radius, const btVector3& from, const btVector3& to, int skipBody,
                 const btVector3& up, float minCosine, GroundSweepHit& hit) {
    const btVector3 reach(radius, radius, radius);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    thread_local std::vector<const btCollisionObject*> found;
    found.clear();
    Candidates candidates(found, skipBody);
    world.getBroadphase()->aabbTest(lo - reach, hi + reach, candidates);

    const btSphereShape sphere(radius);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    Sweep sweep(from, to, up, minCosine);
    for (const btCollisionObject* o : found)
        btCollisionWorld::objectQuerySingle(&sphere, fromPose, toPose, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), sweep, 0);
    if (!sweep.hasHit()) return false;
    hit = {sweep.m_hitCollisionObject, sweep.childIndex, sweep.m_hitPointWorld, sweep.m_hitNormalWorld.normalized()};
    return true;
}

} // namespace engine
