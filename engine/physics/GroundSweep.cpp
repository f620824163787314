#include "engine/physics/GroundSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The point of the triangle nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Earliest t in [0, 1] at which a point moving from o by t·d comes within r of a point (a sphere
// about it), or of a segment (a capsule without its caps); false when it never does.
bool EnterSphere(const btVector3& o, const btVector3& d, const btVector3& centre, btScalar r, btScalar& t) {
    const btVector3 m = o - centre;
    const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - r * r;
    const btScalar disc = b * b - a * c;
    if (a <= 0 || disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= 1;
}

bool EnterCylinder(const btVector3& o, const btVector3& d, const btVector3& p, const btVector3& q, btScalar r, btScalar& t) {
    const btVector3 e = q - p, m = o - p;
    const btScalar ee = e.length2(), de = d.dot(e), me = m.dot(e);
    const btScalar a = ee * d.length2() - de * de;
    const btScalar b = ee * m.dot(d) - me * de;
    const btScalar c = ee * m.length2() - me * me - r * r * ee;
    const btScalar disc = b * b - a * c;
    if (ee <= 0 || a <= 1e-12f * ee || disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    const btScalar s = (me + t * de) / ee;
    return s >= 0 && s <= 1;
}

// A sphere swept against one triangle, in the mesh's frame: the first touch, as the fraction of
// the path, the point on the triangle and the normal toward the centre. A sphere that overlaps
// the triangle at the start is left to the general cast (overlapping).
bool SweepTriangle(const btVector3& from, const btVector3& path, btScalar r, const btVector3* v, btScalar& t,
                   btVector3& point, btVector3& normal, bool& overlapping) {
    if (NearestOnTriangle(from, v[0], v[1], v[2]).distance2(from) < r * r) {
        overlapping = true;
        return false;
    }
    const btVector3 winding = (v[1] - v[0]).cross(v[2] - v[0]);
    if (winding.length2() <= 0) return false;
    btVector3 n = winding.normalized();
    btScalar height = (from - v[0]).dot(n);
    if (height < 0) {
        n = -n;
        height = -height;
    }
    // The face first: where the sphere meets the plane, if that lies inside the triangle. Moving
    // along the plane or away from it, only a sphere already within reach of it can touch an edge.
    const btScalar approach = -path.dot(n);
    if (approach <= 0 && height >= r) return false;
    if (approach > 0) {
        const btScalar tFace = (height - r) / approach;
        if (tFace > 1) return false;
        const btVector3 onPlane = from + path * tFace - n * r;
        auto inside = [&](const btVector3& p) {
            for (int i = 0; i < 3; ++i)
                if ((v[(i + 1) % 3] - v[i]).cross(p - v[i]).dot(winding) < 0) return false;
            return true;
        };
        if (tFace >= 0 && inside(onPlane)) {
            t = tFace;
            point = onPlane;
            normal = n;
            return true;
        }
    }
    // Otherwise an edge or a corner, whichever comes first.
    bool found = false;
    btScalar best = 2;
    auto take = [&](btScalar candidate, const btVector3& at) {
        if (candidate < best) {
            best = candidate;
            point = at;
            found = true;
        }
    };
    for (int i = 0; i < 3; ++i) {
        const btVector3& p = v[i];
        const btVector3& q = v[(i + 1) % 3];
        btScalar te;
        if (EnterCylinder(from, path, p, q, r, te)) {
            const btVector3 centre = from + path * te;
            const btVector3 e = q - p;
            take(te, p + e * ((centre - p).dot(e) / e.length2()));
        }
        if (EnterSphere(from, path, p, r, te)) take(te, p);
    }
    if (!found) return false;
    t = best;
    normal = (from + path * t - point).normalized();
    return true;
}

struct MeshSweep : btTriangleCallback {
    btVector3 from, path, up; // in the mesh's frame
    btScalar radius, minCosine;
    btScalar best;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    int triangle = -1;
    bool overlapping = false;

    void processTriangle(btVector3* v, int, int triangleIndex) override {
        btScalar t;
        btVector3 p, n;
        if (!SweepTriangle(from, path, radius, v, t, p, n, overlapping) || t >= best || n.dot(up) < minCosine) return;
        best = t;
        point = p;
        normal = n;
        triangle = triangleIndex;
    }
};

struct OtherSweep : btCollisionWorld::ClosestConvexResultCallback {
    btVector3 up;
    btScalar minCosine;
    int childIndex = -1;
    OtherSweep(const btVector3& from, const btVector3& to, const btVector3& axis, btScalar cosine, btScalar best)
        : ClosestConvexResultCallback(from, to), up(axis), minCosine(cosine) {
        m_closestHitFraction = best;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(up) < minCosine) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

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

    hit = GroundSweepHit{};
    btScalar best = 1;
    const btSphereShape sphere(radius);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    auto general = [&](const btCollisionObject* o) {
        OtherSweep sweep(from, to, up, minCosine, best);
        btCollisionWorld::objectQuerySingle(&sphere, fromPose, toPose, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), sweep, 0);
        if (!sweep.hasHit()) return;
        best = sweep.m_closestHitFraction;
        hit = {o, sweep.childIndex, sweep.m_hitPointWorld, sweep.m_hitNormalWorld.normalized(), static_cast<float>(best)};
    };
    for (const btCollisionObject* o : found) {
        auto* mesh = dynamic_cast<const btBvhTriangleMeshShape*>(o->getCollisionShape());
        if (!mesh) {
            general(o);
            continue;
        }
        const btTransform& pose = o->getWorldTransform();
        const btTransform inverse = pose.inverse();
        MeshSweep sweep;
        sweep.from = inverse * from;
        sweep.path = inverse.getBasis() * (to - from);
        sweep.up = inverse.getBasis() * up;
        sweep.radius = radius;
        sweep.minCosine = minCosine;
        sweep.best = best;
        const_cast<btBvhTriangleMeshShape*>(mesh)->performConvexcast(&sweep, sweep.from, sweep.from + sweep.path, -reach, reach);
        if (sweep.overlapping) {
            general(o); // rare: a wheel that starts inside the ground
        } else if (sweep.triangle >= 0) {
            best = sweep.best;
            hit = {o, sweep.triangle, pose * sweep.point, pose.getBasis() * sweep.normal, static_cast<float>(best)};
        }
    }
    return hit.object != nullptr;
}

} // namespace engine
