// The ball game on the real main scene: each entry into the goal pays, the ball comes back to its
// spot at rest two seconds after a goal, and experience alone does not raise the level.
#include "engine/core/WorldOrigin.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Label.h"
#include "game/missions/BallControl.h"
#include "support/MainSceneTest.h"

namespace {

class BallGame : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ball = game.Engine().Find("Ball");
        ASSERT_TRUE(ball && ball->GetComponent<BallControl>());
        goal = game.Engine().Find("GoalCollider")->GetComponent<engine::Collider>();
        ASSERT_TRUE(goal);
        coins = Int("TOTAL COIN");
        xp = Float("XP");
        level = Int("LEVEL");
    }
    BallControl& Ball() { return *ball->GetComponent<BallControl>(); }
    // Kicked into the goal, still rolling; the physics reports the entry.
    void Score() {
        ball->GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 6});
        ball->transform().SetPosition(goal->transform().Position());
        game.Step();
    }

    engine::GameObject* ball = nullptr;
    engine::Collider* goal = nullptr;
    int coins = 0, level = 0;
    float xp = 0;
};

} // namespace

TEST_F(BallGame, AGoalPaysOnceShowsTheEffectAndTheHudTotals) {
    ASSERT_TRUE(Control().GoalEffect);
    Control().GoalEffect->SetActive(false);
    Score();
    EXPECT_EQ(Int("TOTAL COIN"), coins + 450);
    EXPECT_FLOAT_EQ(Float("XP"), xp + 450);
    EXPECT_EQ(Int("LEVEL"), level) << "the level waits for a mission result";
    EXPECT_EQ(Control().PopupEarnedCoinCount, 450);
    EXPECT_TRUE(Control().GoalEffect->ActiveSelf());
    EXPECT_EQ(Ui().TotalCoinTextInGame->text, engine::FormatGrouped(coins + 450));

    // Anything else the ball rolls into pays nothing.
    auto& other = *game.Engine().Find("TrainWayCollider")->GetComponent<engine::Collider>();
    Ball().OnTriggerEnter(other);
    EXPECT_EQ(Int("TOTAL COIN"), coins + 450);
}

TEST_F(BallGame, TheBallIsBackOnItsSpotAtRestTwoSecondsAfterAGoal) {
    engine::Vec3 spot = ball->transform().Position();
    EXPECT_LT(glm::distance(Ball().FirstPos, spot), 0.01f) << "where it stood at start, settled since";
    Score();
    // The world re-centred meanwhile: the spot moved with it.
    const engine::Vec3 move(-250.0f, 0.0f, 120.0f);
    engine::WorldOrigin::Shift(move);
    spot += move;
    game.StepSeconds(1.9f);
    EXPECT_GT(glm::distance(ball->transform().Position(), spot), 1.0f) << "not before the two seconds";
    game.StepSeconds(0.2f);
    auto flat = [](engine::Vec3 p) { return engine::Vec2(p.x, p.z); };
    EXPECT_LT(glm::distance(flat(ball->transform().Position()), flat(Ball().FirstPos)), 0.01f);
    auto* body = ball->GetComponent<engine::RigidBody>();
    EXPECT_FALSE(body->IsKinematic());
    game.StepSeconds(0.5f);
    EXPECT_LT(glm::length(body->Velocity()), 0.1f) << "put back at rest, not rolling on";
    EXPECT_LT(glm::distance(flat(ball->transform().Position()), flat(Ball().FirstPos)), 0.01f);
    EXPECT_FALSE(Control().GoalEffect->ActiveSelf()) << "the celebration ends with the ball back";
}

TEST_F(BallGame, ABallBouncingOutAndBackInWithinTheTwoSecondsPaysAgain) {
    Score();
    game.StepSeconds(0.5f);
    ball->transform().SetPosition(Ball().FirstPos); // out of the goal
    game.Step();
    Score();
    EXPECT_EQ(Int("TOTAL COIN"), coins + 900);
    EXPECT_FLOAT_EQ(Float("XP"), xp + 900);
}
