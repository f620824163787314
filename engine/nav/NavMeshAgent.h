#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class dtPathCorridor;

namespace engine {

class NavMesh;

// Moves its object along the navigation mesh towards a destination. Switching the component on
// snaps the object onto the mesh (when the mesh lies within NavMesh::kSnapExtents); while it is
// on, the agent owns its object's position and yaw: it speeds up and slows down by at most
// `acceleration`, follows the path's corners at up to `speed`, brakes to stop at the destination,
// and turns its object towards where it is going by at most `angularSpeed`. To move the object
// by other means, switch the agent off first (or Warp it).
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second per second
    float stoppingDistance = 0.0f;

    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other); // copies the settings; the copy starts off the mesh
    ~NavMeshAgent() override;

    // Plans a path to the point (snapped onto the mesh). False, and no path, when the agent is
    // off the mesh or the point is not near the mesh; an unreachable point gives a path to the
    // closest reachable place.
    bool SetDestination(const Vec3& target);
    Vec3 Destination() const;
    bool IsOnNavMesh() const { return onMesh_; }
    bool HasPath() const { return hasPath_; }
    // The path as the map route draws it: the agent's position, each turn, the end.
    std::vector<Vec3> PathCorners() const;
    float RemainingDistance() const;
    const Vec3& Velocity() const { return velocity_; }
    // A knock: the agent carries on from this velocity, speeding up again by `acceleration`.
    void SetVelocity(const Vec3& velocity) { velocity_ = velocity; }
    // Drops the path; the agent brakes to a stop.
    void ResetPath();
    // Puts the agent at a point on the mesh at once; a path it had is planned again from there.
    bool Warp(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Snap(const Vec3& position);
    void Turn(float dt);

    const NavMesh* mesh_ = nullptr;
    std::unique_ptr<dtPathCorridor> corridor_;
    bool onMesh_ = false;
    bool hasPath_ = false;
    Vec3 destination_{0.0f}; // city coordinates
    Vec3 velocity_{0.0f};
};

} // namespace engine
