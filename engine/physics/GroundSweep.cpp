/*
 * Finds ground in two stages: one broadphase query gathers candidates, then each cast skips those
 * whose boxes it misses and tests the rest. All candidates of a cast share one result object,
 * which keeps the nearest hit so far and refuses steep surfaces before they count, so a wall does
 * not hide the ground behind it. The candidates are plain pointers: the objects must stay in the
 * world until the casts are done, and the query's box must cover every cast made from it.
 */
#include "engine/physics/GroundSweep.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Candidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& found;
    int skipBody;
    Candidates(std::vector<const btCollisionObject*>& f, int skip) : found(f), skipBody(skip) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Static colliders have user index 0, so a skipBody of 0 would leave them all out. Objects
        // without contact response, such as triggers, are dropped here.
        if (o->getUserIndex() != skipBody && o->hasContactResponse()) found.push_back(o);
        // True asks the broadphase to go on to the next object.
        return true;
    }
};

// Uses the box the broadphase already stores, so the object must be in the world to have a handle.
bool Meets(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    return TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, lo, hi);
}

// Whether a hit's normal (in the object's frame unless inWorld) leans toward up by minCosine.
bool Upward(const btCollisionObject* o, const btVector3& normal, bool inWorld, const btVector3& up, btScalar minCosine) {
    // A normal is a direction, so only the rotation applies. With unit vectors, a minCosine of 0.5
    // accepts slopes up to 60 degrees.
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
        // Returning the old fraction unchanged leaves the search range as it was, as if this
        // surface had not been hit.
        if (!Upward(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace, up, minCosine)) return m_closestHitFraction;
        // Simple shapes give no shape info and so have no child index.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Filters hits as Ray does, for a swept shape.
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

// A ray against a box in closed form, the box's margin included (Bullet keeps it inside the
// box); Bullet's exact cast costs many GJK iterations per box, and the city stands on big boxes.
// False when the ray starts inside the box: that case is left to Bullet.
bool RayBox(const btCollisionObject* o, const btBoxShape& box, const btVector3& from, const btVector3& to, Ray& ray) {
    const btTransform& xf = o->getWorldTransform();
    // Vector times matrix multiplies by the transpose, which turns the direction into the box's
    // frame. Its length is kept, so enter and exit below are fractions of the way from start to
    // end.
    const btVector3 origin = xf.invXform(from), direction = (to - from) * xf.getBasis();
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, exit = 1;
    int axis = -1;
    // Each axis narrows the part of the ray inside the box. With half extent 1, a start at 5 and a
    // direction of -10, it enters at (1 - 5) / -10 = 0.4 and leaves at (-1 - 5) / -10 = 0.6.
    for (int i = 0; i < 3; ++i) {
        // Returning true without a hit means the box is settled as a miss, so Bullet need not test
        // it.
        if (std::fabs(origin[i]) > half[i] && direction[i] * origin[i] >= 0) return true; // outside, not coming in
        // Parallel to this pair of faces and between them: no limit from this axis, and no
        // division by zero.
        if (direction[i] == 0) continue;
        btScalar near = (-std::copysign(half[i], direction[i]) - origin[i]) / direction[i];
        btScalar far = (std::copysign(half[i], direction[i]) - origin[i]) / direction[i];
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
        // Also catches a ray that ends short of the box, since exit starts at 1.
        if (enter > exit) return true;
    }
    // A start exactly on a face it goes in through gives enter 0 and lands here too.
    if (axis < 0) return false; // the start lies within every slab: inside
    // An earlier candidate is at least as near.
    if (enter >= ray.m_closestHitFraction) return true;
    btVector3 normal(0, 0, 0);
    // The face entered looks against the ray: moving down through the top gives +1.
    normal[axis] = direction[axis] > 0 ? -1 : 1;
    btCollisionWorld::LocalRayResult result(o, nullptr, xf.getBasis() * normal, enter);
    // Going through the callback applies the same slope test as for Bullet's own hits; true says
    // the normal is already in world space.
    ray.addSingleResult(result, true);
    return true;
}

} // namespace

const GroundCandidates& FindGroundCandidates(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                                             int skipBody) {
    thread_local GroundCandidates found;
    // Clearing keeps the vector's storage for reuse.
    found.clear();
    Candidates candidates(found, skipBody);
    world.getBroadphase()->aabbTest(lo, hi, candidates);
    return found;
}

bool SweepGround(const GroundCandidates& candidates, float radius, const btVector3& from, const btVector3& to,
                 const btVector3& up, float minCosine, GroundSweepHit& hit) {
    // The points are sphere centres, so the box grows by the radius: going from height 2 to 0 with
    // radius 0.3 covers -0.3 to 2.3.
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
    // On a miss, hit is left untouched.
    if (!sweep.hasHit()) return false;
    hit = {sweep.m_hitCollisionObject, sweep.childIndex, sweep.m_hitPointWorld, sweep.m_hitNormalWorld.normalized()};
    return true;
}

// A ray has no thickness, so its box is not grown.
bool RayGround(const GroundCandidates& candidates, const btVector3& from, const btVector3& to, const btVector3& up,
               float minCosine, GroundSweepHit& hit) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    Ray ray(from, to, up, minCosine);
    for (const btCollisionObject* o : candidates) {
        if (!Meets(o, lo, hi)) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        // Only an object whose own shape is a box takes the short way; a box inside a compound
        // goes to Bullet's cast.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && RayBox(o, *static_cast<const btBoxShape*>(shape), from, to, ray))
            continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o), shape, o->getWorldTransform(), ray);
    }
    if (!ray.hasHit()) return false;
    hit = {ray.m_collisionObject, ray.childIndex, ray.m_hitPointWorld, ray.m_hitNormalWorld.normalized()};
    return true;
}

} // namespace engine
