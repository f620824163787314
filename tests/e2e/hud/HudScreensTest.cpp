// The city view's screens drawn offscreen, in English and in Arabic, as a player meets them: the
// HUD while driving, the big map, the pause menu, a near-miss combo and the steering-wheel
// controls. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people
// to look at; the test checks that each is a real picture with the screen's marks where the
// layouts put them.
#include "CityScreens.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/DriveControls.h"
#include "game/missions/GameControl.h"
#include "game/vehicle/CarAssistant.h"

#include <gtest/gtest.h>

namespace {

using namespace screens;

const std::array<int, 3> kNitroBlue{40, 110, 215}, kActiveOrange{210, 128, 27};

class HudScreens : public CityScreens {
protected:
    HudScreens() : CityScreens("hud") {}
    void SetUp() override {
        Open(1.5f);
        ASSERT_EQ(engine::DriveControls::Mode(), engine::DriveInputMode::Touch) << "the city view drives by touch";
    }
    void TearDown() override {
        engine::DriveControls::SetMode(engine::DriveInputMode::Desktop);
        engine::DriveControls::SetScheme(engine::TouchScheme::Buttons);
    }
};

} // namespace

TEST_P(HudScreens, DrivingMapPauseComboAndWheel) {
    Accelerate(2.5f);
    EXPECT_NE(game.Find<engine::Label>("SpeedText")->text, "0") << "the speedometer follows the car";
    Picture hud = Shot("driving");
    ExpectRich(hud);
    EXPECT_TRUE(Near(hud, 0.895f, 0.505f, kNitroBlue, 60)) << "the nitro button";

    ASSERT_TRUE(game.Press("MapOpenButton"));
    Picture map = Shot("map");
    ExpectRich(map);
    ASSERT_TRUE(game.Press("MapCloseButton"));

    ASSERT_TRUE(game.Press("PauseButton"));
    Picture pause = Shot("pause");
    ExpectRich(pause);
    const bool arabic = std::string(GetParam()) == "ar"; // the rows read from the right
    EXPECT_TRUE(Near(pause, arabic ? 0.70f : 0.30f, 0.265f, kActiveOrange, 50)) << "medium quality is the active choice";
    ASSERT_TRUE(game.Press("ResumeButton"));

    // Two near misses in one window.
    GameControl& control = *GameControl::instance;
    control.ComboTimer = 2;
    control.ComboComplete();
    control.ComboComplete();
    game.StepSeconds(0.15f);
    Picture combo = Shot("combo");
    ExpectRich(combo);
    EXPECT_EQ(game.Find<engine::Label>("ComboText")->text, "2x");

    ASSERT_TRUE(game.Press("PauseButton"));
    ASSERT_TRUE(game.Press("WheelControlButton"));
    ASSERT_TRUE(game.Press("ResumeButton"));
    game.StepSeconds(2.0f);
    EXPECT_TRUE(game.IsShown("SteeringWheel"));
    EXPECT_FALSE(game.IsShown("Left"));
    Picture wheel = Shot("wheel");
    ExpectRich(wheel);
}

INSTANTIATE_TEST_SUITE_P(Languages, HudScreens, ::testing::Values("en", "ar"));
