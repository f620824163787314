// The phone's screens drawn offscreen in English, Arabic and Japanese, as a new player meets them:
// the introduction, the main menu, the map with its mission pins, the mission list (the first
// mission won), the profile and a notification over the HUD. The pictures land in
// $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people to look at; the test checks
// that each is a real picture with the phone where the layout puts it.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/vehicle/DriveControls.h"
#include "game/missions/MissionButton.h"
#include "game/missions/RacePoint.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace screens;

struct Language {
    const char* code;
    int position; // in the offered list
};

class PhoneScreens : public ::testing::TestWithParam<Language> {
protected:
    void TearDown() override { engine::DriveControls::SetMode(engine::DriveInputMode::Desktop); }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder("phone-screens") / ("phone-" + screen + "-" + GetParam().code + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }
    // The phone's dark frame down its left edge, where the layout puts it: dark from top to bottom
    // (one point alone can fall on a dark car behind a closed phone).
    static bool PhoneFrameAt(const Picture& p) {
        for (const int y : {p.height / 8, p.height / 3, p.height / 2, 2 * p.height / 3, 7 * p.height / 8}) {
            const std::array<int, 3> c = p.At(p.width / 2 - 225, y);
            if (c[0] >= 40 || c[1] >= 40 || c[2] >= 40) return false;
        }
        return true;
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_P(PhoneScreens, IntroductionMenuMapMissionsProfileAndNotification) {
    engine::PlayerPrefs::SetInt("Selected Language", GetParam().position);
    game.Load(1);
    GameUiController& ui = *GameUiController::instance;
    game.StepSeconds(7.5f); // the introduction up to its first-car offer
    EXPECT_TRUE(PhoneFrameAt(Shot("dialogue")));

    ui.PhoneMessagesBack();
    game.Step();
    EXPECT_TRUE(PhoneFrameAt(Shot("menu")));
    ui.PhoneMapButton();
    game.Step();
    EXPECT_TRUE(PhoneFrameAt(Shot("map")));
    ui.PhoneMapBack();
    // The first mission won: its badge gone from the map, its entry marked.
    RacePoint& first = *game.Find<MissionButton>("Mission 1")->MissionInfo;
    first.MapIconIsNew->SetActive(false);
    ui.PhoneMissionButton();
    game.Step();
    EXPECT_TRUE(PhoneFrameAt(Shot("missions")));
    ui.PhoneMissionBack();
    engine::PlayerPrefs::SetInt("TOTAL WIN", 4);
    engine::PlayerPrefs::SetInt("TOTAL LOSE", 1);
    engine::PlayerPrefs::SetString("PLAYER NAME", "Noor");
    ui.PhoneProfileButton();
    game.Step();
    EXPECT_TRUE(PhoneFrameAt(Shot("profile")));
    ui.PhoneProfileBack();
    ui.PhoneCloseButton();

    // Leo's first message comes next.
    engine::PlayerPrefs::SetInt("DIALOGUE", 3);
    engine::PlayerPrefs::SetInt("DIALOGUE IS COMPLETE3", 1);
    ui.DialogueTimer = 0.1f;
    game.StepSeconds(0.5f);
    ASSERT_TRUE(ui.NotificationPanel->ActiveSelf());
    EXPECT_FALSE(PhoneFrameAt(Shot("notification"))) << "the phone closed, the HUD under the notification";
}

INSTANTIATE_TEST_SUITE_P(Languages, PhoneScreens,
                         ::testing::Values(Language{"en", 0}, Language{"ar", 2}, Language{"ja", 7}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });
