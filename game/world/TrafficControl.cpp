/*
 * Keeps traffic circulating round the player by giving existing cars new routes. The manager moves
 * with the player, so its trigger events keep ActiveWaypointList in step with the waypoints in
 * reach. Placing draws from that list and only writes route state into the car; TrafficCarControl
 * moves the body itself once the spot is clear. Cars ask for a placing when stuck, tipped or at a
 * dead end, and the zone's exit event asks for those left behind.
 */
#include "game/world/TrafficControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/RoadNetworkBuilder.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/WaypointConnectPoint.h"

#include <algorithm>
#include <glm/geometric.hpp>

using engine::Transform;
using engine::Vec3;

engine::Ref<TrafficControl> TrafficControl::instance;

namespace {
constexpr float kReRouteAfter = 0.4f; // seconds: a car just placed may still be leaving the zone
constexpr float kTrafficPush = 8000, kPlayerPush = 2000; // newtons per km/h of the player
} // namespace

void TrafficControl::Awake() { engine::RegisterSingleInstance(instance, this); }

// Placing does nothing while ActiveWaypointList is empty, so the delay gives the trigger zone time
// to collect waypoints first.
void TrafficControl::Start() { Invoke("ResetAllTrafficCars", 0.2f); }

void TrafficControl::Update() {
    if (const CarAssistant* player = CarAssistant::instance.get())
        transform().SetPositionAndRotation(player->transform().Position(), player->transform().Rotation());
}

int TrafficControl::ActiveTrafficCars() const {
    int count = 0;
    for (const engine::Ref<engine::GameObject>& car : SpawnedTrafficCars) {
        const auto* control = car ? car->GetComponent<TrafficCarControl>() : nullptr;
        if (control && control->Target && car->ActiveInHierarchy()) ++count;
    }
    return count;
}

void TrafficControl::TrafficCarChangeRoute(Transform& TrafficCarTransform) {
    // The car keeps its old route here, and nothing queues a retry: a later guard, dead end or
    // zone exit has to ask again.
    if (ActiveWaypointList.empty()) return;
    auto* car = TrafficCarTransform.gameObject().GetComponent<TrafficCarControl>();
    if (!car) return;
    TempTrafficCar = car;
    NewSpawnWaypoint = ActiveWaypointList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ActiveWaypointList.size())))];
    Transform& waypoint = *NewSpawnWaypoint;
    car->ComeFromSpawner = true;
    car->CurrentWayPoint = waypoint.GetSiblingIndex();
    // The last child index, not the count: a road of 5 waypoints gives 4, the upper bound
    // TargetChange clamps to.
    car->CurrentWaypointParentChildCount = waypoint.Parent() ? waypoint.Parent()->ChildCount() - 1 : 0;
    car->GasPressed = 1;
    car->CarLifeTime = 0;
    car->Target = &waypoint;
    const WaypointConnectPoint* start = RoadStart(waypoint);
    // Range leaves out its upper bound, so this gives lane 0 or 1. With MoreDistanceToCenter 2,
    // lane 1 gets offsets 6.6 and 2.5, so the car steers 9.1 m beside the waypoint.
    car->CurrentLine = start && start->TwoLineWay ? engine::Random::Range(0, 2) : 0;
    const LaneGeometry lane = LaneFor(car->CurrentLine, start ? start->MoreDistanceToCenter : 0.0f);
    car->MoreDistanceToCenterValue = lane.MoreDistanceToCenterValue;
    car->LineOffset = lane.LineOffset;
    RandomOppositeLine = engine::Random::Range(0, 2);
    car->OppositeWay = RandomOppositeLine == 1;
    ++replacements_;
}

void TrafficControl::ResetAllTrafficCars() {
    for (const auto& car : SpawnedTrafficCars)
        if (car) TrafficCarChangeRoute(car->transform());
}

void TrafficControl::PushAway(engine::GameObject& trafficCar) {
    const CarAssistant* player = CarAssistant::instance.get();
    if (!player) return;
    const Vec3 at = transform().Position();
    const Vec3 apart = trafficCar.transform().Position() - at;
    const float length = glm::length(apart);
    // A car exactly at the manager's position has no direction; zero gives no push instead of
    // dividing by zero.
    const Vec3 d = length > 1e-5f ? apart / length : Vec3(0);
    const auto* vehicle = player->gameObject().GetComponent<engine::VehicleController>();
    const float s = vehicle ? vehicle->Speed() : 0.0f;
    if (auto* body = trafficCar.GetComponent<engine::RigidBody>()) body->AddForceAtPosition(d * s * kTrafficPush, at);
    if (auto* body = player->gameObject().GetComponent<engine::RigidBody>()) body->AddForceAtPosition(d * s * kPlayerPush, at);
}

void TrafficControl::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kWaypointTag)) ActiveWaypointList.push_back(&other.transform());
}

void TrafficControl::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kWaypointTag)) {
        auto it = std::find(ActiveWaypointList.begin(), ActiveWaypointList.end(), &other.transform());
        // Removes a single entry, so a waypoint listed twice stays available until its second
        // exit.
        if (it != ActiveWaypointList.end()) ActiveWaypointList.erase(it);
        return;
    }
    const engine::RigidBody* body = other.AttachedRigidbody();
    engine::GameObject& o = body ? body->gameObject() : other.gameObject();
    if (!o.CompareTag(kTrafficCarTag)) return;
    auto* car = o.GetComponent<TrafficCarControl>();
    // Placing resets CarLifeTime to 0, so when several colliders of one car leave together, only
    // the first exit re-places it.
    if (car && car->CarLifeTime > kReRouteAfter) TrafficCarChangeRoute(o.transform());
}
