/*
 * Builds the pool of traffic cars and the manager that runs it. The settings and the list of
 * models come from a content file; after that the layers are separated, the manager gets its zone,
 * and each car is built from the shared rig and dressed in its model. The cars start parked far
 * below the city and are handed over through the manager's list. Missing files or rig parts end
 * the build with an AssetError.
 */
#include "game/scene/CityTraffic.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/ObjectTree.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/garage/CarInfo.h"
#include "game/scene/CarBody.h"
#include "game/scene/CityScene.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"

#include <string>

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr const char* kTrafficContent = "scenes/Traffic.json";

// One line of the "cars" list: count cars share the same model and boost setting, and a count of 0
// adds none.
struct PoolEntry {
    std::string model;
    int count = 0;
    bool SpeedBoost = false;
};

// Throws instead of returning null, so Dress can use each part directly, and a rig lacking one is
// named together with the missing path.
Transform& Child(GameObject& car, std::string_view path, std::string_view rig) {
    Transform* t = car.transform().Find(path);
    if (!t) throw engine::AssetError(std::string(rig) + ": the traffic rig has no '" + std::string(path) + "'");
    return *t;
}

// Puts the model on the rig and fits the rig to it: wheels, wheel meshes, chassis and the two zones.
void Dress(GameObject& car, const PoolEntry& entry, const std::string& wheel, std::string_view rig) {
    const CarInfo* info = &PutCarModel(entry.model, Child(car, "BodyMount", rig), kTrafficContent);
    // places, names and mounts share one order, FL, FR, RL, RR. Changing it in one array alone
    // would put wheels on the wrong corners.
    const Vec3 places[4] = {info->FLWheelPosition, info->FRWheelPosition, info->RLWheelPosition, info->RRWheelPosition};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    Transform* mounts[4];
    for (int k = 0; k < 4; ++k) {
        Transform& collider = Child(car, std::string("Wheel") + names[k], rig);
        collider.SetLocalPosition(places[k]);
        collider.SetLocalScale(info->WheelScale);
        mounts[k] = &Child(car, std::string("Mount") + names[k], rig);
    }
    PutCarWheels(*info, wheel, mounts);
    const Vec3 size = info->CarColliderScale;
    Child(car, "Chassis", rig).SetLocalScale(size);
    Child(car, "ComboTrigger", rig).SetLocalScale(size);
    // The brake zone starts just ahead of the nose, however long the car.
    Transform& brake = Child(car, "TriggerVolume", rig);
    // A size.z of 1 leaves the zone at the car's origin; 1.2 moves it 0.42 forward.
    brake.SetLocalPosition({0, 0, (size.z - 1) * 2.1f});
    auto* control = car.GetComponent<TrafficCarControl>();
    if (!control) throw engine::AssetError(std::string(rig) + ": the traffic rig has no TrafficCarControl");
    control->SpeedBoost = entry.SpeedBoost;
    // Each engine is heard near its car only.
    auto* sound = Child(car, "EngineSound", rig).gameObject().AddComponent<engine::AudioSource>();
    sound->SetSpatialBlend(1);
    sound->SetMinDistance(4);
    sound->SetMaxDistance(60);
    sound->SetVolume(0.45f);
}

// Only switches pairs off. Pairs not named here keep the setting they had, so the exceptions in
// the loop work only while nothing else has turned them off.
void SeparateTrafficLayers(engine::PhysicsWorld& physics) {
    constexpr int kPlayerLayer = 8; // assets/vehicle/PlayerCar.json
    // For layer 8 the traffic zone is switched off while the brake and combo zones stay on; for
    // layer 13 the traffic and brake zones stay on and the combo zone goes off.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != kTrafficCarLayer && layer != kWaypointLayer) physics.SetLayersMeet(kTrafficZoneLayer, layer, false);
        if (layer != kPlayerLayer && layer != kTrafficCarLayer && layer != kBrakeZoneLayer)
            physics.SetLayersMeet(kBrakeZoneLayer, layer, false);
        if (layer != kPlayerLayer) physics.SetLayersMeet(kComboZoneLayer, layer, false);
    }
    physics.SetLayersMeet(kSidewalkLayer, kTrafficCarLayer, false);
}

} // namespace

TrafficControl& AddTraffic(const CityObjects& city) {
    const engine::Json* content = engine::AssetRegistry::Default().LoadJson(kTrafficContent);
    if (!content) throw engine::AssetError(std::string(kTrafficContent) + ": missing");
    engine::FieldReader r(*content, std::string(kTrafficContent) + ": ");
    std::string rig, wheel;
    float zoneRadius = 0, wheelsDistance = 0, distantSpeed = 0;
    std::vector<PoolEntry> entries;
    r.Read("rig", rig);
    r.Read("wheel", wheel);
    r.Read("zoneRadius", zoneRadius);
    r.Read("wheelsDistance", wheelsDistance);
    r.Read("distantSpeed", distantSpeed);
    r.ReadList("cars", [&](engine::FieldReader& c) {
        PoolEntry& e = entries.emplace_back();
        c.Read("model", e.model);
        c.Read("count", e.count);
        c.Read("SpeedBoost", e.SpeedBoost);
    });
    r.Finish();
    // The rig is looked up before the first object is created, so a missing rig file leaves no
    // half-made manager or pool behind.
    const engine::Json* rigJson = engine::AssetRegistry::Default().LoadJson(rig);
    if (!rigJson) throw engine::AssetError(rig + ": missing");

    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) SeparateTrafficLayers(*physics);
    GameObject* managerObject = GameObject::Create("TrafficControl");
    managerObject->SetLayer(kTrafficZoneLayer);
    auto* body = managerObject->AddComponent<engine::RigidBody>();
    // Kinematic and without gravity, so that the zone is moved by code and neither falls nor gets
    // pushed.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // A sphere: against the waypoints' boxes the cheapest shape to test every step.
    auto* zone = managerObject->AddComponent<engine::SphereCollider>();
    zone->SetRadius(zoneRadius);
    zone->SetIsTrigger(true);
    auto* manager = managerObject->AddComponent<TrafficControl>();
    manager->ConnectorParent = city.network.junctions;
    manager->WheelsDistance = wheelsDistance;
    manager->DistantSpeed = distantSpeed;
    GameObject* pool = GameObject::Create("TrafficCars");
    GameObject* follow = GameObject::Create("TrafficFollowObjects");
    manager->AllTrafficCarsParent = pool;

    int n = 0;
    for (const PoolEntry& entry : entries)
        for (int i = 0; i < entry.count; ++i) {
            GameObject* car = engine::ObjectTree::Build(*rigJson, rig, &pool->transform());
            // n runs on across the entries, so counts of 2 and 3 give the names TrafficCar 0 to 4.
            // It is already raised when the parking height below is worked out: the first car
            // waits at -510, the second at -520, ten apart so that they don't touch.
            car->SetName("TrafficCar " + std::to_string(n++));
            Dress(*car, entry, wheel, rig);
            // Can't be null here, since Dress has thrown if the rig lacks this component.
            car->GetComponent<TrafficCarControl>()->FollowObjectsParent = follow;
            // Parked out of the way until the manager's first placing.
            car->transform().SetPosition({0, -500.0f - 10.0f * static_cast<float>(n), 0});
            // Keeps gravity from pulling the parked car further down while it waits.
            car->GetComponent<engine::RigidBody>()->SetIsKinematic(true);
            manager->SpawnedTrafficCars.push_back(car);
        }
    return *manager;
}
