/*
 * Walks an object over the navigation mesh by keeping a Detour path corridor in step with its
 * transform. Snap seats the corridor on a polygon, SetDestination fills it with a planned path,
 * and Update steers by its next corners, moves its position and copies the result to the
 * transform. Between frames the corridor holds the position, so Update overwrites a transform
 * moved by other code. onMesh_ guards what needs a seated corridor, and hasPath_ tells whether
 * there is a target to steer to.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

#include <DetourPathCorridor.h>

#include <cmath>

namespace engine {

namespace {

constexpr int kMaxCorridor = 4096;   // polygons
constexpr int kSteerCorners = 4;     // corners looked at while steering
constexpr int kMaxCorners = 1024;    // corners of a whole path
constexpr float kArrival = 0.01f;    // metres
constexpr float kTurnSpeed = 0.1f;   // below this the agent keeps its heading

// The corridor and the mesh are in city coordinates; the agent's transform, its destination and
// its corners as others see them are scene positions.
Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }
Vec3 ToScene(const float* v) { return WorldOrigin::FromCity(ToVec(v)); }

} // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) { corridor_->init(kMaxCorridor); }

// The copy gets a corridor of its own, which needs init before use; mesh, path and velocity keep
// their defaults until OnEnable.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed(other.speed), angularSpeed(other.angularSpeed), acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance), corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(kMaxCorridor);
}

// Defined here because the header only forward-declares dtPathCorridor, and unique_ptr needs the
// whole type to delete it.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    mesh_ = NavMeshSystem::Current();
    hasPath_ = false;
    velocity_ = Vec3(0.0f);
    // If this fails, onMesh_ stays false and Update does nothing until a Warp succeeds.
    Snap(transform().Position());
}

void NavMeshAgent::OnDisable() {
    onMesh_ = false;
    hasPath_ = false;
    velocity_ = Vec3(0.0f);
}

bool NavMeshAgent::Snap(const Vec3& position) {
    dtPolyRef ref = 0;
    Vec3 onMesh;
    onMesh_ = mesh_ && mesh_->SamplePosition(WorldOrigin::ToCity(position), onMesh, &ref);
    if (!onMesh_) return false;
    // Reset leaves a corridor of one polygon whose position and target are both this point, so any
    // planned path is gone.
    corridor_->reset(ref, &onMesh.x);
    transform().SetPosition(WorldOrigin::FromCity(onMesh));
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!onMesh_) return false;
    Vec3 end;
    dtPolyRef endRef = 0;
    if (!mesh_->SamplePosition(WorldOrigin::ToCity(target), end, &endRef)) return false;
    std::vector<dtPolyRef> path(kMaxCorridor);
    int count = 0;
    dtNavMeshQuery& query = mesh_->Query();
    if (dtStatusFailed(query.findPath(corridor_->getFirstPoly(), endRef, corridor_->getPos(), &end.x, &mesh_->Filter(),
                                      path.data(), &count, kMaxCorridor)) ||
        count == 0)
        return false;
    // When the end can't be reached, findPath gives a partial path. The target is then pulled onto
    // its last polygon, since it has to lie inside the corridor.
    if (path[count - 1] != endRef) {
        float closest[3];
        if (dtStatusFailed(query.closestPointOnPoly(path[count - 1], &end.x, closest, nullptr))) return false;
        end = ToVec(closest);
    }
    corridor_->setCorridor(&end.x, path.data(), count);
    // Keeps the point asked for, not the pulled-in end, so that Warp can plan to it again from
    // elsewhere.
    destination_ = WorldOrigin::ToCity(target);
    hasPath_ = true;
    return true;
}

Vec3 NavMeshAgent::Destination() const { return WorldOrigin::FromCity(destination_); }

std::vector<Vec3> NavMeshAgent::PathCorners() const {
    std::vector<Vec3> out;
    if (!hasPath_) return out;
    std::vector<float> corners(3 * kMaxCorners);
    std::vector<unsigned char> flags(kMaxCorners);
    std::vector<dtPolyRef> polys(kMaxCorners);
    const int n = corridor_->findCorners(corners.data(), flags.data(), polys.data(), kMaxCorners, &mesh_->Query(),
                                         &mesh_->Filter());
    out.push_back(ToScene(corridor_->getPos()));
    for (int i = 0; i < n; ++i) out.push_back(ToScene(&corners[3 * i]));
    return out;
}

// Sums the legs between corners: (0, 0, 0), (3, 0, 4), (3, 0, 10) gives 5 + 6 = 11. Without a path
// there are no corners and the result is 0.
float NavMeshAgent::RemainingDistance() const {
    const std::vector<Vec3> corners = PathCorners();
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    // Shrinks the corridor to the polygon underfoot without moving the agent; velocity_ is kept
    // for Update to brake.
    if (onMesh_) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!IsActiveAndEnabled()) return false;
    // Remembered before the flag is cleared; if Snap fails, the agent ends up off the mesh with no
    // path.
    const bool replan = hasPath_;
    hasPath_ = false;
    velocity_ = Vec3(0.0f);
    if (!Snap(position)) return false;
    if (replan) SetDestination(Destination());
    return true;
}

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime();
    if (!onMesh_ || dt <= 0.0f) return;
    dtNavMeshQuery& query = mesh_->Query();
    const Vec3 position = ToVec(corridor_->getPos());

    // Where to go: towards the next corner, slowing down so as to stop at the end.
    Vec3 desired(0.0f);
    float toEnd = -1.0f; // distance to the end when the end is among the next corners
    if (hasPath_) {
        float corners[3 * kSteerCorners];
        unsigned char flags[kSteerCorners];
        dtPolyRef polys[kSteerCorners];
        const int n = corridor_->findCorners(corners, flags, polys, kSteerCorners, &query, &mesh_->Filter());
        // Without the end flag on the last corner the path goes on beyond these corners, so toEnd
        // stays -1 and no braking is worked out.
        if (n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END)) {
            toEnd = glm::length(ToVec(corners) - position);
            for (int i = 1; i < n; ++i) toEnd += glm::length(ToVec(&corners[3 * i]) - ToVec(&corners[3 * (i - 1)]));
        }
        // No corners means the target is already underfoot. kArrival gives a zero stopping
        // distance some tolerance, as the distance may never come out as exactly 0.
        if (n == 0 || (toEnd >= 0.0f && toEnd <= std::max(stoppingDistance, kArrival))) {
            hasPath_ = false; // arrived
            if (stoppingDistance <= 0.0f) velocity_ = Vec3(0.0f);
        } else {
            Vec3 direction = ToVec(corners) - position;
            direction.y = 0.0f;
            direction = SafeNormalize(direction);
            float wanted = speed;
            if (toEnd >= 0.0f) {
                // The fastest speed from which braking at `acceleration`, a step at a time,
                // still stops at the end: v dt + v^2 / 2a = distance left.
                const float brake = acceleration * dt, left = std::max(0.0f, toEnd - stoppingDistance);
                // With acceleration 8, dt 0.25 and 0.75 m left, brake is 2 and the result is -2 +
                // sqrt(4 + 12) = 2 m/s: 0.5 m in this step and 0.25 m of braking.
                wanted = std::min(wanted, -brake + std::sqrt(brake * brake + 2.0f * acceleration * left));
            }
            desired = direction * wanted;
        }
    }
    velocity_ = MoveTowards(velocity_, desired, acceleration * dt);

    Vec3 next = position + velocity_ * dt;
    // A step that would reach or pass the end lands on the target instead of overshooting it.
    if (hasPath_ && toEnd >= 0.0f && glm::length(velocity_) * dt >= toEnd) next = ToVec(corridor_->getTarget());
    // The move is held to the mesh surface, so the corridor's new position can differ from next
    // and is read back.
    corridor_->movePosition(&next.x, &query, &mesh_->Filter());
    Vec3 moved = ToVec(corridor_->getPos());
    float height = moved.y;
    if (dtStatusSucceed(query.getPolyHeight(corridor_->getFirstPoly(), &moved.x, &height))) moved.y = height;
    transform().SetPosition(WorldOrigin::FromCity(moved));
    Turn(dt);
}

void NavMeshAgent::Turn(float dt) {
    const Vec3 flat(velocity_.x, 0.0f, velocity_.z);
    if (glm::length(flat) < kTurnSpeed) return;
    // Yaw 0 faces +z, hence x before z: a velocity along +x gives 90 degrees.
    const float target = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
    const float current = transform().EulerAngles().y;
    const float step = angularSpeed * dt;
    // At 120 degrees per second and dt 0.1 the step is 12, so a turn from 0 towards 90 reaches 12
    // in this frame.
    const float yaw = current + Mathf::Clamp(Mathf::DeltaAngle(current, target), -step, step);
    transform().SetRotation(EulerToQuat({0.0f, yaw, 0.0f}));
}

} // namespace engine
