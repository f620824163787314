// The city view's screens drawn offscreen, in English and in Arabic, as a player meets them: the
// HUD while driving, the big map, the pause menu, a near-miss combo and the steering-wheel
// controls. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people
// to look at; the test checks that each is a real picture with the screen's marks where the
// layouts put them.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/DriveControls.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/WeatherSystem.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace screens;

const std::array<int, 3> kNitroBlue{40, 110, 215}, kActiveOrange{210, 128, 27};

class HudScreens : public ::testing::TestWithParam<const char*> {
protected:
    // The pictures in clear weather, whatever the random start chose (the first preset is clear).
    static void ClearWeather() {
        WeatherSystem& weather = *WeatherSystem::instance;
        weather.SelectedWeather = static_cast<int>(weather.WeatherMode.size()) - 1;
        weather.GoNextWeather();
    }
    void SetUp() override {
        // "Selected Language" is the position in the offered list: English 0, Arabic 2.
        engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
        game.Load(1);
        // A fresh profile opens on the introduction on the phone; these screens are the city's.
        GameUiController::instance->PhoneMessagesBack();
        GameUiController::instance->PhoneCloseButton();
        ClearWeather();
        game.StepSeconds(1.5f);
        ASSERT_EQ(engine::DriveControls::Mode(), engine::DriveInputMode::Touch) << "the city view drives by touch";
    }
    void TearDown() override {
        engine::DriveControls::SetMode(engine::DriveInputMode::Desktop);
        engine::DriveControls::SetScheme(engine::TouchScheme::Buttons);
    }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder("hud-screens") / ("hud-" + screen + "-" + GetParam() + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }
    // A thumb high on the dosed gas pedal (full gas) for a while.
    void Accelerate(float seconds) {
        engine::Rect pedal = game.Find("Gas")->GetComponent<engine::RectTransform>()->ScreenBounds();
        engine::Vec2 thumb(pedal.min.x + (pedal.max.x - pedal.min.x) * 0.5f, pedal.min.y + (pedal.max.y - pedal.min.y) * 0.9f);
        engine::UiEventSystem& events = engine::UiSystem::Of(game.Engine()).Events();
        events.PointerDown(1, thumb);
        game.StepSeconds(seconds);
        events.PointerUp(1, thumb);
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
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
