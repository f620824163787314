#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class MeshCollider;
class Transform;
} // namespace engine
class AiRacerControl;
class RacePoint;

// The gameplay controller on the player's car root, next to the car assistant, so the car's own
// trigger and contact events arrive here. Before the first frame it puts the car at a random
// spawn point. Each frame, in order: the nitro and speed effects, the pursuit test key (Y), the
// near-miss combo window, the spawn flash fading out, the mission and police timers, the coin
// pop-up, and the minimap's garage marker. Its contacts: checkpoints, combo zones of traffic cars,
// the sea, the garage entrance, sidewalks, traffic cars and pedestrians.
// One instance, registered as GameControl::instance.
class GameControl : public engine::Component {
public:
    static engine::Ref<GameControl> instance;

    bool ComboActive = false;
    int ComboCount = 0;
    float ComboTimer = 0;     // seconds left in the combo window
    float LastCrashTimer = 0; // seconds since the car last hit a traffic car
    int TotalPassedCar = 0;
    float PopupGoldTimer = 0; // seconds left on the coin pop-up
    int PopupEarnedCoinCount = 0;
    int PopupLoseCoinCount = 0; // negative
    engine::Ref<RacePoint> CurrentRacePoint; // empty while free driving
    engine::Ref<engine::GameObject> RacePointParent;
    std::vector<engine::Ref<AiRacerControl>> RacerAi; // racer i starts on a mission point's slot i
    engine::Ref<engine::GameObject> ArrowNavigator, ArrowNavigatorHelicopter;
    std::vector<engine::Ref<engine::GameObject>> PlayerSpawnPosList;
    bool ReSpawn = false;
    float LastMissionTimer = 0; // seconds
    float LastPoliceTimer = 0;  // seconds
    engine::Ref<engine::GameObject> GarageRotObject;
    engine::Ref<engine::GameObject> GaragePoint;
    engine::Ref<engine::GameObject> MiniMapGarageObj;
    float DistanceToGarage = 0; // metres
    engine::Ref<engine::GameObject> Helicopter, HelicopterTargetImage;
    bool OnRace = false;
    engine::Ref<engine::GameObject> ElectricEffect, FlyEffect, GoalEffect;
    engine::Ref<engine::MeshCollider> TrainWayCollider;

    void Awake() override;
    // Spawns the car at a random spawn point; makes GarageRotObject.
    void Start() override;
    void Update() override;

    // Puts the car at the point (raised 0.74 so the wheels land), turned as the point is, at rest,
    // and starts the white flash.
    void SpawnPlayer(engine::Transform& PlayerSpawnPos);
    void ComboControl();
    // Pays one near miss: nitro, count, coins and experience, the pop-up and the sound.
    void ComboComplete();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    void CoinPopup(float dt);
    void GarageMarker();
    void FellIntoSea();
    void HitPedestrian(engine::GameObject& pedestrian);
};
