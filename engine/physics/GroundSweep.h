#pragma once
// The wheels' ground cast: a sphere swept through the world's solid colliders. Triangle meshes
// (the city's streets) are swept in closed form, triangle by triangle, instead of through Bullet's
// general convex cast, which costs a GJK run per triangle near the path.
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

struct GroundSweepHit {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // a compound's child or a mesh's triangle
    btVector3 point{0, 0, 0};  // on the ground
    btVector3 normal{0, 1, 0}; // from the ground toward the sphere's centre
    float fraction = 1.0f;     // along the path
};

// The first solid ground a sphere of the radius meets going from one centre to the other, whose
// normal leans toward up by at least minCosine (walls are passed through). The parts of the body
// whose id is skipBody are not ground. A mesh the sphere overlaps at the start goes through
// Bullet's general cast like every other shape.
bool SweepGround(btCollisionWorld& world, float radius, const btVector3& from, const btVector3& to, int skipBody,
                 const btVector3& up, float minCosine, GroundSweepHit& hit);

} // namespace engine
