// The helicopter and the ball game drawn offscreen as a player meets them: T takes off from the
// car, two thumbs on the sticks fly forward and up over the city; back in the car, the ball is
// pushed into the goal and the celebration plays. The pictures land in $CITYDRIVE_SCREENSHOTS (or
// the test temporary folder) for people to look at; the test checks that each is a real picture
// with the sticks' knobs where the fingers hold them.
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace screens;

const std::array<int, 3> kKnobOrange{235, 140, 50};

class HelicopterScreens : public ::testing::Test {
protected:
    void SetUp() override {
        game.Load(1);
        game.StepSeconds(1.5f);
    }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder("helicopter-screens") / (screen + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }
    engine::Vec2 KnobCentre(const char* stick) {
        return game.Find(stick)->transform().Find("Knob")->gameObject().GetComponent<engine::RectTransform>()->ScreenBounds().Center();
    }
    // A screen point as fractions from the top left, as the picture is read.
    static engine::Vec2 Fraction(engine::Vec2 pixel) { return {pixel.x / 1280.0f, 1.0f - pixel.y / 720.0f}; }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_F(HelicopterScreens, FlyingOverTheCityWithBothSticksAndAGoal) {
    GameUiController& ui = *GameUiController::instance;
    game.KeyStroke(engine::Key::T);
    ASSERT_TRUE(ui.HelicopterPlayerActive);
    ASSERT_TRUE(ui.UI_HelicopterController->ActiveInHierarchy());
    engine::GameObject& heli = *ui.HelicopterPlayer;
    const engine::Vec3 start = heli.transform().Position();

    // Left thumb forward, right thumb up, held.
    engine::UiEventSystem& events = engine::UiSystem::Of(game.Engine()).Events();
    const engine::Vec2 left = KnobCentre("LeftJoystick"), right = KnobCentre("RightJoystick");
    events.PointerDown(1, left);
    events.PointerDown(2, right);
    for (int i = 1; i <= 10; ++i) {
        events.PointerMove(1, left + engine::Vec2(0, 20.0f * i));
        events.PointerMove(2, right + engine::Vec2(0, 20.0f * i));
        game.Step();
    }
    game.StepSeconds(3.5f);
    const engine::Vec3 flown = heli.transform().Position() - start;
    EXPECT_GT(flown.y, 8.0f) << "it climbed";
    EXPECT_GT(glm::length(engine::Vec2(flown.x, flown.z)), 25.0f) << "it flew forward";
    Picture flying = Shot("helicopter-flying");
    ExpectRich(flying);
    for (engine::Vec2 knob : {KnobCentre("LeftJoystick"), KnobCentre("RightJoystick")}) {
        EXPECT_GT(knob.y, left.y + 100) << "the knob follows the thumb up to the ring's edge";
        engine::Vec2 f = Fraction(knob);
        EXPECT_TRUE(Near(flying, f.x, f.y, kKnobOrange, 60)) << "a knob drawn at " << f.x << ", " << f.y;
    }
    events.PointerUp(1, left);
    events.PointerUp(2, right);

    // Back in the car, in front of the goal; the ball rolls in.
    game.KeyStroke(engine::Key::T);
    ASSERT_FALSE(ui.HelicopterPlayerActive);
    engine::GameObject& ball = *game.Find("Ball");
    engine::GameObject& goal = *game.Find("GoalCollider");
    const engine::Vec3 toGoal = goal.transform().Position() - ball.transform().Position();
    engine::GameObject* spot = engine::GameObject::Create("Before the goal");
    const engine::Vec3 ahead = glm::normalize(engine::Vec3(toGoal.x, 0, toGoal.z));
    const engine::Vec3 side = glm::cross(engine::kUp, ahead) * 7.0f; // the goal in view beside the car
    spot->transform().SetPositionAndRotation(goal.transform().Position() - ahead * 15.0f - side, engine::LookRotation(ahead));
    GameControl::instance->SpawnPlayer(spot->transform());
    game.StepSeconds(2);
    const int coins = engine::PlayerPrefs::GetInt("TOTAL COIN");
    ball.transform().SetPosition(goal.transform().Position());
    game.StepSeconds(0.6f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TOTAL COIN"), coins + 450);
    ASSERT_TRUE(GameControl::instance->GoalEffect->ActiveInHierarchy());
    EXPECT_GT(GameControl::instance->GoalEffect->GetComponentInChildren<engine::ParticleSystem>()->ParticleCount(), 20);
    ExpectRich(Shot("goal"));
}
