/*
 * Moves an agent each frame by racing or free driving, which set its speed, turning and
 * acceleration, then adjusts that speed for the player's car and finally lets the visible body
 * chase the agent. Racing hands over to free driving when the checkpoints run out. PlayerCrashed
 * is shared with the collision detector: contact lowers it, both driving modes ease it towards
 * PlayerCrashedNew, and Follow uses it as the chase rate. SetTransform has to precede a new race,
 * because it clears the old target and counters.
 */
#include "game/missions/AiRacerControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/missions/AiRacerColliderDetector.h"
#include "game/missions/GameControl.h"
#include "game/missions/PlayerInTheWay.h"
#include "game/missions/RacePoint.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/TrafficControl.h"

#include <algorithm>
#include <glm/geometric.hpp>

using engine::Vec3;

namespace {

constexpr float kReached = 8;        // metres from a checkpoint
constexpr float kFreeReached = 20;   // metres from a free-driving target
constexpr float kStartPace = 26;     // m/s: SpeedTimer's ceiling
constexpr float kStartPaceRate = 8;  // SpeedTimer's growth per second
constexpr float kTopSpeed = 80;      // m/s
constexpr float kAheadFactor = 2.4f, kLevelFactor = 0.8f;
constexpr float kFollowRate = 4, kSnapRate = 100;
constexpr int kNearWaypoints = 8; // the zone's oldest entries, mostly behind the player
constexpr float kPlayerSpot = 15;  // metres: a free-driving target no nearer the player's car
constexpr float kWheelSpin = -20000; // degrees per second per unit of Ai_CarSpeed

float PlayerSpeed() { return CarAssistant::instance ? CarAssistant::instance->Speed : 0.0f; }

} // namespace

void AiRacerControl::Start() {
    if (started_) return;
    started_ = true;
    if (CarObject) {
        // Were the body still a child of the agent, it would inherit the agent's motion and could
        // neither lag behind nor be pushed aside.
        CarObject->transform().SetParent(nullptr, true);
        if (auto* detector = CarObject->GetComponent<AiRacerColliderDetector>()) detector->ParentRacer = this;
    }
    PlayerCrashed = PlayerCrashedNew = kFollowRate;
}

void AiRacerControl::SetTransform(engine::Transform& NewTransform) {
    // The empty target makes Racing choose a checkpoint on its first frame. With the index at 0
    // that is CheckPoints[1] when the route has one; in a circuit, checkpoint 0 follows after the
    // wrap.
    Target = nullptr;
    AiCurrentCheckpoint = 0;
    AiTotalPassedCheckpoint = 0;
    if (AiPlayer) AiPlayer->SetEnabled(false);
    transform().SetPositionAndRotation(NewTransform.Position(), NewTransform.Rotation());
    AiRaceStart = false;
    SpeedTimer = 0;
    LoseWinFactor = 0;
    FreeCityDrive = false;
    ranOutOfRoute_ = false;
}

void AiRacerControl::SetTarget(engine::GameObject& NewTarget) {
    if (AiPlayer) AiPlayer->SetDestination(NewTarget.transform().Position());
}

void AiRacerControl::Update() {
    const float dt = engine::Time::deltaTime();
    const float S = PlayerSpeed();
    GameControl* control = GameControl::instance.get();
    if (FreeCityDrive) {
        FreeDriving(dt, S);
    } else if (AiRaceStart && control && control->CurrentRacePoint) {
        // Racing dereferences the control and its race point unchecked, so the condition above is
        // its precondition.
        Racing(dt, S);
    } else if (!AiRaceStart) {
        // A race therefore begins with rate 100, which lasts until the first contact with the
        // player sets 1.5.
        PlayerCrashed = PlayerCrashedNew = kSnapRate; // the body sits on the agent
    }
    // Comes after the driving modes, which would otherwise overwrite the adjusted speed.
    if (AiPlayer) AiPlayer->speed = SpeedClearOfPlayer(*AiPlayer, AiPlayer->speed);
    Follow(dt);
}

void AiRacerControl::Racing(float dt, float S) {
    RacePoint& race = *GameControl::instance->CurrentRacePoint;
    const int count = static_cast<int>(race.CheckPoints.size());
    // Measured from the agent, not from the body, which may trail it by many metres.
    if (!Target || glm::distance(transform().Position(), Target->transform().Position()) < kReached) {
        // The increment below turns -1 into 0: with five checkpoints, index 4 is followed by 0.
        if (race.RacePointMode == RacePoint::Mode::Circuit && AiCurrentCheckpoint + 1 >= count) AiCurrentCheckpoint = -1;
        if (AiCurrentCheckpoint + 1 < count) {
            ++AiCurrentCheckpoint;
            ++AiTotalPassedCheckpoint;
            Target = race.CheckPoints[AiCurrentCheckpoint];
            if (Target) SetTarget(*Target);
            RandomSpeedValue = engine::Random::Range(3.0f, 4.2f);
        } else {
            // Target keeps the last checkpoint, so FreeDriving finds it within 20 metres and picks
            // a road waypoint on the next frame.
            FreeCityDrive = true;
            AiRaceStart = false;
            ranOutOfRoute_ = true;
            return;
        }
    }
    if (SpeedTimer < kStartPace) SpeedTimer += kStartPaceRate * dt;
    const float f = AiTotalPassedCheckpoint - race.TotalPassedCheckpoint >= 1 ? kAheadFactor : kLevelFactor;
    // With a draw of 3.5 the divisor settles at 2.8 while level and 8.4 when ahead; LoseWinFactor
    // 1 makes these 6.3 and 11.9. At S = 100 and level, the pace is about 36.
    SpeedValue += (RandomSpeedValue * (LoseWinFactor + f) - SpeedValue) * std::clamp(0.5f * dt, 0.0f, 1.0f);
    if (AiPlayer) {
        const float pace = S / SpeedValue;
        // The floor wins over the divided pace, so a racer keeps going when the player stops. Once
        // SpeedTimer has reached 26, S = 100 with divisor 8.4 gives 11.9 and the agent still
        // drives at 26.
        AiPlayer->speed = pace < SpeedTimer ? SpeedTimer : std::min(pace, kTopSpeed);
        AiPlayer->angularSpeed = std::clamp(S * 60, 80.0f, 8000.0f);
        AiPlayer->acceleration = std::clamp(S * 6, 18.0f, 800.0f);
    }
    PlayerCrashed += (PlayerCrashedNew - PlayerCrashed) * std::clamp(dt, 0.0f, 1.0f);
}

void AiRacerControl::FreeDriving(float dt, float S) {
    if (Target) DistanceToTarget = glm::distance(transform().Position(), Target->transform().Position());
    // DistanceToTarget starts at 0, so a racer without a target picks one immediately. The new
    // distance is measured on the next frame.
    if (DistanceToTarget < kFreeReached) PickFreeTarget();
    const float k = S / 3 + 1;
    if (AiPlayer) {
        // For S = 60 and 100 metres to go, k is 21 and the speed 26.25; nearer the target it falls
        // to the floor of 18.
        AiPlayer->speed = std::clamp(k * DistanceToTarget * 0.5f / 40, 18.0f, kTopSpeed);
        AiPlayer->angularSpeed = std::clamp(k * DistanceToTarget / 10, 80.0f, 8000.0f);
        AiPlayer->acceleration = std::clamp(k * DistanceToTarget / 60, 18.0f, 800.0f);
    }
    PlayerCrashed += (PlayerCrashedNew - PlayerCrashed) * std::clamp(dt, 0.0f, 1.0f);
}

// A waypoint the traffic zone around the player holds, past its first eight entries when it holds
// more (those are the oldest, mostly behind the player), and away from the player's car unless
// all of them are by it; a random junction when it holds none.
void AiRacerControl::PickFreeTarget() {
    TrafficControl* traffic = TrafficControl::instance.get();
    if (!traffic) return;
    const auto& zone = traffic->ActiveWaypointList;
    const int n = static_cast<int>(zone.size());
    engine::Transform* next = nullptr;
    if (n > 0) {
        std::vector<engine::Transform*> away;
        const GameControl* car = GameControl::instance.get();
        for (int i = n > kNearWaypoints ? kNearWaypoints : 0; i < n; ++i)
            if (zone[i] && (!car || glm::distance(zone[i]->Position(), car->transform().Position()) >= kPlayerSpot))
                away.push_back(zone[i]);
        // This fallback copies entries unfiltered, so it may hold empty ones; the check on next
        // below then keeps the old target, and a later frame tries again.
        if (away.empty()) away.assign(zone.begin() + (n > kNearWaypoints ? kNearWaypoints : 0), zone.end());
        next = away[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(away.size())))];
    } else if (traffic->ConnectorParent && traffic->ConnectorParent->transform().ChildCount() > 0) {
        const auto& junctions = traffic->ConnectorParent->transform().Children();
        next = junctions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(junctions.size())))];
    }
    if (!next) return;
    Target = &next->gameObject();
    SetTarget(*Target);
}

void AiRacerControl::Follow(float dt) {
    if (CarObject) {
        engine::Transform& body = CarObject->transform();
        // The clamp stops the body overshooting the agent. At a steady 26 m/s it trails by roughly
        // speed over rate: 6.5 metres at rate 4, 17 at rate 1.5. At rate 100 a frame of 0.01 s or
        // longer closes the whole gap.
        Vec3 p = body.Position() + (transform().Position() - body.Position()) * std::clamp(dt * PlayerCrashed, 0.0f, 1.0f);
        const auto* box = CarObject->GetComponentInChildren<engine::BoxCollider>();
        // Skipped while waiting for the start, so that the body stays exactly on its slot.
        if (box && (AiRaceStart || FreeCityDrive)) p = StepClearOfPlayer(*box, body.Position(), p);
        body.SetPositionAndRotation(p, engine::NLerp(body.Rotation(), transform().Rotation(), std::clamp(dt * PlayerCrashed * 2, 0.0f, 1.0f)));
    }
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->PlayerCar) DistanceToPlayer = glm::distance(transform().Position(), ui->PlayerCar->transform().Position());
    if (DistanceParent) {
        engine::Transform& label = DistanceParent->transform();
        label.SetLocalScale(Vec3(DistanceToPlayer / 34 + 1));
        if (ui && ui->GameCamera) {
            // Aiming at the camera's x and z but the label's own height turns the label about the
            // vertical without tilting it.
            const Vec3 c = ui->GameCamera->transform().Position();
            label.LookAt(Vec3(c.x, label.Position().y, c.z));
        }
    }
    Ai_CarSpeed = Target ? 2.0f : 0.0f;
    for (const auto& wheel : AiWheels)
        if (wheel) wheel->transform().Rotate(Vec3(Ai_CarSpeed * kWheelSpin * dt, 0.0f, 0.0f));
}
