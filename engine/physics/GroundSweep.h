#pragma once
// The wheels' ground cast: a sphere swept (or a ray cast) through the world's solid colliders. The candidates come
// from the broadphase by the box the sweep covers (the street meshes and a few props, never the
// city's thousands of triggers), each swept by Bullet's cast for its shape.
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

struct GroundSweepHit {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;       // a compound's child or a mesh's triangle
    btVector3 point{0, 0, 0};  // on the ground
    btVector3 normal{0, 1, 0}; // from the ground toward the sphere's centre
};

// The first solid ground a sphere of the radius meets going from one centre to the other, whose
// normal leans toward up by at least minCosine (walls are passed through). The parts of the body
// whose id is skipBody are not ground.
bool SweepGround(btCollisionWorld& world, float radius, const btVector3& from, const btVector3& to, int skipBody,
                 const btVector3& up, float minCosine, GroundSweepHit& hit);
// The same with a ray from one point to the other: far cheaper, but it drops off kerb edges that
// a sphere rides over.
bool RayGround(btCollisionWorld& world, const btVector3& from, const btVector3& to, int skipBody, const btVector3& up,
               float minCosine, GroundSweepHit& hit);

} // namespace engine
