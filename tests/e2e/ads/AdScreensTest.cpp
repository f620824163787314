// The house ads drawn offscreen, in English and in Arabic: an interstitial over a mission's result
// panel, and the rewarded video offered in the garage. The pictures land in
// $CITYDRIVE_SCREENSHOTS (or the test temporary folder); the test checks that each is a real
// picture, that the ad's close button is the control on top, and that the video's bar fills.
#include "engine/ads/AdsService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSupport.h"
#include "game/garage/GarageController.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace screens;

const std::array<int, 3> kBarBlue{64, 191, 255};

class AdScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetInt("FIRST OPEN 1", 1);
        engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
        engine::AdsSettings settings;
        settings.local.loadDelaySeconds = 0;
        settings.local.rewardedSeconds = 3;
        game.Engine().AddSystem(std::make_unique<engine::AdsService>(game.Engine(), settings));
        game.Load(1);
    }
    // Frames until both ads have loaded on their threads.
    void Loaded() {
        auto ready = [] {
            const AdSupport& ads = *AdSupport::instance;
            return ads.interstitialAd && ads.interstitialAd->IsLoaded() && ads.rewardedAd && ads.rewardedAd->IsLoaded();
        };
        for (int i = 0; i < 100 && !ready(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            game.Step();
        }
        game.Step();
    }
    Picture Shot(const std::string& what) {
        fs::path file = ShotFolder("ad-screens") / ("ad-" + what + "-" + GetParam() + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        return Read(file);
    }
    // A tap at the close button's centre reaches it.
    void ExpectCloseOnTop() {
        engine::GameObject* close = game.Find("HouseAdClose");
        ASSERT_TRUE(close && close->ActiveInHierarchy());
        const engine::Rect r = close->GetComponent<engine::RectTransform>()->ScreenBounds();
        const engine::Graphic* hit = engine::UiSystem::Of(game.Engine()).HitTest(r.min + r.Size() * 0.5f);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(&hit->gameObject() == close || hit->transform().Parent() == &close->transform()) << hit->gameObject().Name();
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_P(AdScreens, AnInterstitialOverAResultAndARewardedVideoInTheGarage) {
    Loaded();
    GameUiController& ui = *GameUiController::instance;
    ui.GameUiPanel->SetActive(false);
    ui.FinalPanel->SetActive(true);
    game.StepSeconds(0.5f);
    AdSupport::instance->FinishAndBustedPanelAds();
    game.StepSeconds(5.5f); // past its countdown: the close button is up
    Picture interstitial = Shot("interstitial");
    ExpectRich(interstitial);
    ExpectCloseOnTop();
    ASSERT_TRUE(game.Press("HouseAdClose"));
    ui.FinalPanel->SetActive(false);

    ui.OpenGarage();
    Loaded();
    game.StepSeconds(1.0f);
    GarageController::instance->FreeCoinButton();
    game.StepSeconds(1.5f); // half the video
    Picture rewarded = Shot("rewarded");
    ExpectRich(rewarded);
    ExpectCloseOnTop(); // a rewarded video can be left at any time, for nothing
    engine::GameObject* bar = game.Find("HouseAdProgress");
    ASSERT_TRUE(bar);
    const engine::Rect r = bar->GetComponent<engine::RectTransform>()->ScreenBounds();
    const engine::Vec2 screen = engine::UiSystem::Of(game.Engine()).ScreenSize();
    const float fy = 1.0f - (r.min.y + r.max.y) * 0.5f / screen.y;
    const float left = (r.min.x + r.Size().x * 0.1f) / screen.x, right = (r.min.x + r.Size().x * 0.9f) / screen.x;
    const bool rtl = std::string(GetParam()) == "ar"; // the bar fills from the right
    EXPECT_TRUE(Near(rewarded, rtl ? right : left, fy, kBarBlue, 60)) << "the bar fills from its start";
    EXPECT_FALSE(Near(rewarded, rtl ? left : right, fy, kBarBlue, 60)) << "and is not full yet";
}

INSTANTIATE_TEST_SUITE_P(Languages, AdScreens, ::testing::Values("en", "ar"));
