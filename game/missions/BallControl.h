#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Operations.h"

// The pitch's ball. Each time it enters the goal ("GoalCollider") the player earns 450 coins and
// 450 experience, the goal effect plays again, and 2 seconds later the ball is back on its spot.
// Experience alone does not raise the level: that waits for the next mission result.
class BallControl : public engine::Component {
public:
    static constexpr int kGoalReward = 450;

    engine::Vec3 FirstPos{0.0f}; // the spot, in the scene: it moves with a re-centred world

    void Start() override;
    void OnOriginShift(const engine::Vec3& move) override { FirstPos += move; }
    void OnTriggerEnter(engine::Collider& other) override;
    void ReloadBall();

    CD_OPERATIONS(BallControl, {"ReloadBall", &BallControl::ReloadBall})
};
