#pragma once
// The wheels' ground cast: a sphere swept (or a ray cast) through the world's solid colliders. The candidates come
// from the broadphase by a box (the street meshes and a few props, never the city's thousands of
// triggers), once for all the wheels of a body; each cast takes those whose boxes meet its own and
// casts against them with Bullet's cast for their shapes.
#include <LinearMath/btVector3.h>

#include <vector>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

struct GroundSweepHit {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;       // a compound's child or a mesh's triangle
    btVector3 point{0, 0, 0};  // on the ground
    btVector3 normal{0, 1, 0}; // from the ground toward the sphere's centre
};

using GroundCandidates = std::vector<const btCollisionObject*>;

// The solid objects whose boxes meet the box from lo to hi, but for the parts of the body whose id
// is skipBody. The list is reused by the next call on the thread.
const GroundCandidates& FindGroundCandidates(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                                             int skipBody);

// The first solid ground of the radius meets going from one centre to the other, whose
// normal leans toward up by at least minCosine (walls are passed through), among the candidates.
bool SweepGround(const GroundCandidates& candidates, float radius, const btVector3& from, const btVector3& to,
                 const btVector3& up, float minCosine, GroundSweepHit& hit);
// The same with a ray from one point to the other: far cheaper, but it drops off kerb edges that
// a sphere rides over.
bool RayGround(const GroundCandidates& candidates, const btVector3& from, const btVector3& to, const btVector3& up,
               float minCosine, GroundSweepHit& hit);

} // namespace engine
