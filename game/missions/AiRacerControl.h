#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class NavMeshAgent;
class Text3D;
class Transform;
} // namespace engine

// A rival racer of the street and lap races: an invisible navigation agent that drives from
// checkpoint to checkpoint, and a visible car body (CarObject, detached at start) that follows it
// and that the player can push. Its pace is tied to the player's speed: faster than the player
// while level or behind, slower once a checkpoint ahead, slower still on the final stretch
// (LoseWinFactor, set by the mission point). Once it runs out of checkpoints, or the result
// switches it to FreeCityDrive, it drives on towards road waypoints around the player. Mission
// preparation puts it on a start slot (SetTransform) and switches its agent on; the first "GO!"
// frame sets AiRaceStart. The racers are GameControl.RacerAi.
class AiRacerControl : public engine::Component {
public:
    static constexpr int kWheels = 4;

    engine::Ref<engine::GameObject> CarObject;
    engine::Ref<engine::NavMeshAgent> AiPlayer;
    engine::Ref<engine::GameObject> Target; // a checkpoint or a road waypoint; empty: none
    float DistanceToPlayer = 0; // metres
    float DistanceToTarget = 0; // metres; measured while driving freely only
    engine::Ref<engine::Text3D> DistanceText;
    engine::Ref<engine::GameObject> DistanceParent;
    std::vector<engine::Ref<engine::GameObject>> AiWheels; // front-left, front-right, rear-left, rear-right
    bool AiRaceStart = false;
    float PlayerCrashed = 0;    // the body's follow rate, per second
    float PlayerCrashedNew = 0; // the rate PlayerCrashed moves towards
    int AiCurrentCheckpoint = 0;
    int AiTotalPassedCheckpoint = 0; // checkpoints taken as targets in this race
    float RandomSpeedValue = 0;      // pace factor in [3, 4.2], drawn at each checkpoint
    float SpeedValue = 0;            // smoothed divisor of the player's speed
    float SpeedTimer = 0;            // m/s: the lowest agent speed; grows to 26 after the start
    float LoseWinFactor = 0;         // 1 on the final stretch
    bool FreeCityDrive = false;
    float Ai_CarSpeed = 0; // wheel spin factor

    void Start() override;
    void Update() override;

    // Puts the racer on a start slot, off its agent, ready for a new race.
    void SetTransform(engine::Transform& NewTransform);
    void SetTarget(engine::GameObject& NewTarget);
    // The racer has taken every checkpoint of its route (a street race) and drives on freely.
    bool RanOutOfRoute() const { return ranOutOfRoute_; }

private:
    void Racing(float dt, float S);
    void FreeDriving(float dt, float S);
    void PickFreeTarget();
    void Follow(float dt);
    bool started_ = false;
    bool ranOutOfRoute_ = false;
};
