#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class TrafficCarControl;

// The traffic manager: one object that follows the player's car and keeps a fixed pool of
// traffic cars circulating around it. Its trigger zone collects the road waypoints near the
// player (ActiveWaypointList, in order of entry; a waypoint with two triggers is listed twice);
// a traffic car that must be re-placed goes onto a random one of them, on a random lane and in
// a random direction, and is moved there at its next physics step. A car leaving the zone more
// than 0.4 s after its last placing is re-placed at once. 0.2 s after start every car is placed.
// The player ramming a traffic car pushes both apart (PushAway, called from the player's own
// contact with the car). One instance, registered as TrafficControl::instance.
class TrafficControl : public engine::Component {
public:
    static engine::Ref<TrafficControl> instance;

    std::vector<engine::Transform*> ActiveWaypointList; // waypoints live as long as the scene
    engine::Ref<TrafficCarControl> TempTrafficCar;
    engine::Transform* NewSpawnWaypoint = nullptr;
    int RandomOppositeLine = 0;
    std::vector<engine::Ref<engine::GameObject>> SpawnedTrafficCars;
    engine::Ref<engine::GameObject> AllTrafficCarsParent;
    engine::Ref<engine::GameObject> ConnectorParent;
    // Farther than this from the player a settled car leaves its wheels and glides along its lane
    // at DistantSpeed (km/h); 0 keeps every car on wheels.
    float WheelsDistance = 0; // metres
    float DistantSpeed = 0;   // km/h

    int Replacements() const { return replacements_; } // cars placed since the scene began
    int ActiveTrafficCars() const; // shown cars the manager has placed on the roads

    void Awake() override;
    void Start() override;
    void Update() override;

    // Puts the car on a random waypoint of the zone; nothing while the zone holds none.
    void TrafficCarChangeRoute(engine::Transform& TrafficCarTransform);
    void ResetAllTrafficCars();
    // The player's car touched this traffic car: both are pushed apart in proportion to the
    // player's speed.
    void PushAway(engine::GameObject& trafficCar);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    CD_OPERATIONS(TrafficControl, {"ResetAllTrafficCars", &TrafficControl::ResetAllTrafficCars})

private:
    int replacements_ = 0;
};
