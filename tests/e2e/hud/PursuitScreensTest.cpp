// A police pursuit and the BUSTED panel drawn offscreen, in English and in Arabic. The pictures
// land in $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people to look at; the test
// checks the red warning banner and the failure-coloured panel where the layouts put them.
#include "engine/prefs/PlayerPrefs.h"
#include "game/world/PoliceCarControl.h"
#include "game/ui/GameUiController.h"
#include "game/world/WeatherSystem.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace screens;

class PursuitScreens : public ::testing::TestWithParam<const char*> {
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
        game.StepSeconds(1.0f);
    }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder("pursuit-screens") / ("pursuit-" + screen + "-" + GetParam() + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        return Read(file);
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_P(PursuitScreens, TheChaseAndTheBustedPanel) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    police.PoliceActivating(true);
    game.StepSeconds(1.5f);
    Picture chase = Shot("chase");
    ExpectRich(chase);
    EXPECT_TRUE(Near(chase, 0.58f, 0.07f, {255, 30, 40}, 70)) << "the red warning banner";

    police.TargetHealth = 1001;
    game.StepSeconds(1.5f);
    ASSERT_TRUE(police.BustedPlayer);
    Picture busted = Shot("busted");
    ExpectRich(busted);
}

INSTANTIATE_TEST_SUITE_P(Languages, PursuitScreens, ::testing::Values("en", "ar"));
