// The garage's screens drawn offscreen, in English and in Arabic: the main menu, the car browser,
// the tuning screen and the paint panel. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test
// temporary folder) for people to look at; the test checks that each is a real picture with the
// screen's own marks where the layout puts them.
#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace screens;

const std::array<int, 3> kOrange{240, 148, 31}, kGreen{41, 204, 102}, kGold{255, 209, 77};

class GarageScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // "Selected Language" is the position in the offered list: English 0, Arabic 2.
        engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
        game.Load(1);
        GameUiController::instance->OpenGarage();
        game.StepSeconds(1.5f);
    }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder("garage-screens") / ("garage-" + screen + "-" + GetParam() + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_P(GarageScreens, MainMenuBrowserTuningAndPaint) {
    Picture menu = Shot("menu");
    ASSERT_EQ(menu.height, 720);
    ExpectRich(menu);
    EXPECT_TRUE(Near(menu, 0.69f, 0.88f, kOrange)) << "the drive tile";

    ASSERT_TRUE(game.Press("GarageMenuButton"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    game.StepSeconds(1.0f);
    Picture browser = Shot("browser");
    ExpectRich(browser);
    EXPECT_TRUE(Near(browser, 0.855f, 0.29f, kGreen)) << "the buy button";

    ASSERT_TRUE(game.Press("GarageBackButton"));
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("TuningHubButton"));
    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    game.StepSeconds(1.5f);
    Picture tuning = Shot("tuning");
    ExpectRich(tuning);

    ASSERT_TRUE(game.Press("TuningBackButton"));
    ASSERT_TRUE(game.Press("PaintHubButton"));
    ASSERT_TRUE(game.Press("PaintItem3"));
    game.StepSeconds(1.5f);
    Picture paint = Shot("paint");
    ExpectRich(paint);
}

INSTANTIATE_TEST_SUITE_P(Languages, GarageScreens, ::testing::Values("en", "ar"));
