#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelFrictionCurve.h"

#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class RigidBody;
class Transform;
class WheelCollider;
} // namespace engine

class WaypointConnector;
class WaypointConnectPoint;

// Where a lane lies beside a road's waypoints: LineOffset + MoreDistanceToCenterValue metres to
// the right of the centre line, lane 0 inner, lane 1 outer. M is the road's MoreDistanceToCenter.
struct LaneGeometry {
    float LineOffset = 0;               // metres
    float MoreDistanceToCenterValue = 0; // metres
};
LaneGeometry LaneFor(int line, float M);
// The lane values of a waypoint's road live on its first waypoint; null when it has none.
WaypointConnectPoint* RoadStart(const engine::Transform& waypoint);

// A traffic car on physics wheels, following the road waypoints without path finding. Each
// physics step, in order: CarMove (steer the front wheels toward the lane point beside Target,
// full drive or full brake, wheel meshes near the player, the upright and stuck guards),
// TargetControl (advance the target, change road at a junction, re-route at a dead end), and the
// combo zone on exactly while the player drives faster than 60 km/h. Every 2 s while active it
// re-routes itself when more than 260 m from the traffic manager. A player or traffic car in its
// trigger volume holds it braked, unless that car itself stands braked, directly or down a row of
// cars, for this one; the first of the cars it stands for to leave releases it.
// Re-routing is the traffic manager's TrafficCarChangeRoute on this car.
// Far from the player (the manager's WheelsDistance) a car that sits upright on its wheels in its
// lane turns kinematic and glides along the lane, its wheels off; it takes them back, with its
// velocity, as soon as it comes within that distance or is re-placed.
class TrafficCarControl : public engine::Component {
public:
    engine::RigidBody* RB = nullptr;
    float Distance = 0; // metres to Target at the last advance test
    int CurrentLine = 0;
    int CurrentWayPoint = 0;
    engine::Transform* Target = nullptr; // waypoints live as long as the scene
    bool OppositeWay = false;
    float LineOffset = 0; // metres
    engine::Ref<engine::GameObject> FollowObj, FollowPoint;
    engine::Ref<engine::GameObject> LookAtObject;        // child of the car; its local yaw steers
    engine::Ref<engine::GameObject> FollowObjectsParent;
    std::vector<engine::Ref<engine::WheelCollider>> Wheels; // 0 and 1: the front wheels
    std::vector<engine::Ref<engine::GameObject>> WheelTransform; // drawn wheels: 0, 1 front; 2, 3 rear
    float CarLifeTime = 0; // seconds since the manager last placed it
    bool ComeFromSpawner = false;
    bool ComeFromConnector = false;
    int CurrentWaypointParentChildCount = 0; // last index of the current road
    int GasPressed = 1;
    WaypointConnector* CurrentConnector = nullptr;
    int RandomConnectPointNo = 0;
    float DistanceToPlayer = 0; // metres, measured every 2 s
    engine::Ref<engine::GameObject> ComboTrigger;
    float TrafficCarSpeed = 0; // km/h
    bool SpeedBoost = false;
    engine::WheelFrictionCurve frFriction, flFriction;
    float SpeedControlTimer = 0; // seconds below 2 km/h since the guard last fired
    engine::AudioSource* ASources = nullptr;
    float MoreDistanceToCenterValue = 0; // metres

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void CarMove();
    void TargetControl();
    void TargetChange();
    void ConnectingNewRoad(engine::Transform& OldTarget);
    void DistanceControlToPlayer();
    bool Distant() const { return distant_; } // gliding without wheels
    // How fast the car goes, m/s: its body's, or its lane speed while it glides (the body then stands).
    engine::Vec3 Velocity() const;
    // Whether it stands braked for that car, or for a car that stands for it, and so on.
    bool WaitsFor(const engine::GameObject& car) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    CD_OPERATIONS(TrafficCarControl, {"DistanceControlToPlayer", &TrafficCarControl::DistanceControlToPlayer})

private:
    void ReRoute();
    bool SpotIsClear(const engine::Transform& spot) const;
    void SetLane(int line, const engine::Transform& roadWaypoint);
    engine::Vec3 LanePoint(); // where the car steers: its lane beside Target
    bool ReadyToGlide();
    void SetGliding(bool on, const engine::Vec3& velocity);
    void Glide(float kmh);
    void SpeedGuard(float dt);

    std::vector<engine::Ref<engine::GameObject>> brakedFor_; // the cars in its zone it stands for, while GasPressed is 0
    bool distant_ = false;
    float rideHeight_ = 0; // metres from the lane point to the car's origin when it left its wheels
};

inline constexpr const char* kTrafficCarTag = "TrafficCar";
