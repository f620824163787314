#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Transform;
} // namespace engine

// A mission point in the city: its trigger volume offers one mission. The player stops in it,
// the mission is prepared and started with a countdown, runs under its mode's rules and ends in
// the result panel, which pays coins and experience. Only one runs at a time
// (GameControl.CurrentRacePoint).
class RacePoint : public engine::Component {
public:
    enum class Mode : std::int32_t {
        Sprint = 0,
        Circuit = 1,
        Drift = 2,
        TimeLeft = 3,
        PassNear = 4,
        Radar = 5,
        Speed = 6,
        DriftFree = 7,
        Truck = 8,
        CopChase = 9,
        Limousine = 10,
        MotorcycleStunt = 11,
        MotorcycleTransport = 12,
        Helicopter = 13,
        CopHelicopter = 14,
    };
    static constexpr int kModeCount = 15;
    // The enumeration's name ("Sprint", "TimeLeft", ...).
    static const char* ModeName(Mode mode);
    // The mode's title and description word ids; empty for the two modes without texts.
    static const char* TitleWord(Mode mode);
    static const char* DescriptionWord(Mode mode);

    // Scene values.
    Mode RacePointMode = Mode::Sprint;
    int RaceId = 0; // its decimal text is the profile key of the won flag
    std::vector<engine::Ref<engine::GameObject>> CheckPoints; // box triggers tagged "CheckPoint", one parent
    int Reward = 0;                                          // coins and experience for success
    float TargetValue = 0;
    std::string RaceModeSprite; // UI picture name of the mode icon
    engine::Ref<engine::GameObject> MapIconIsNew;
    engine::Ref<engine::GameObject> MiniMapIcon, BigMapIcon;
    std::vector<engine::Ref<engine::GameObject>> RacerSpawnPoint; // start slots
    bool TrainWayColliderClose = false;

    // Runtime values.
    engine::Ref<engine::GameObject> RacePointTransform; // the marker: the first child
    std::string RaceDescription, RaceModeString;
    bool RaceAccept = false;
    bool StartCountDown = false;
    bool FinishRace = false;
    float CountDown = 0;         // seconds
    float AcceptTimer = 0;       // seconds
    float AccepTimerChecker = 0; // seconds
    float LeftTime = 0;          // the running value; its meaning depends on the mode
    int CurrentCheckPoint = 0;
    int TotalPassedCheckpoint = 0;
    engine::Vec3 ArrowTarget{0.0f};
    float MinXp = 0, MaxXp = 0, CurrentXp = 0, Level = 0;
    int CircuitLapCount = 0;
    float TempTargetForTimeLeft = 0;
    int PassedCarCount = 0;
    bool RadarUsed = false;
    bool UseFlashFx = false;
    float TempSpeedForRadar = 0;
    engine::Ref<engine::GameObject> Parent; // the container of all points
    float SupporterLeftTimer = 0;          // seconds
    float LastCheckpointContactTimer = 0;  // seconds; negative stops it
    bool BrakeForFinish = false;
    bool BrakeForStart = false;
    float CatchScore = 0; // 0..100
    float FinishSteerTimer = -0.6f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void EnterDescription();
    void PrepareToRace();
    void RaceStart();
    void NextCheckpoint();
    void RespawnToCheckpoint();
    void RadarReopen();
    void ReOpenPoint();
    void FinishedRace();
    void RaceFinishContinue();
    // The target as the ready panel shows it ("1:30", "2500", "320 km/h"); empty without one.
    std::string TargetText() const;
    // Whether a car lost at sea, or missing its next checkpoint for a while, is put back on the route in a mode.
    static bool RespawnsOnRoute(Mode mode);
    bool RespawnsOnRoute() const { return RespawnsOnRoute(RacePointMode); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    CD_OPERATIONS(RacePoint, {"RadarReopen", &RacePoint::RadarReopen}, {"ReOpenPoint", &RacePoint::ReOpenPoint})

private:
    void RadarPass();
    void AcceptanceSlider(float dt);
    void CountdownStep(float dt);
    void RunPhase(float dt);
    void ModeRule(float dt);
    void AimArrow();
    void SwitchCar(int code);
    bool Raced() const; // a race against the rival racers
    void PlaceRacers();
    void GoRivals();
    void SetCheckpointCollider(int index, bool enabled);
};
