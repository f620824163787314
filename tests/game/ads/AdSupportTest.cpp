// The ad service on the local house ads, in the real main scene: what each ad pays, what it
// freezes and restores, and what happens when ads are missing.
#include "engine/ads/AdsService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Label.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdSupport.h"
#include "game/garage/GarageController.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class Ads : public ::testing::Test {
protected:
    // The service is added before the scene loads, so it already exists when the scene's objects
    // start. The assertion at the end leaves just this function: the test is marked failed but its
    // body carries on.
    void Open(engine::LocalAdsSettings local = Quick(), std::string provider = "local") {
        engine::AdsSettings settings;
        settings.provider = std::move(provider);
        settings.local = local;
        game.Engine().AddSystem(std::make_unique<engine::AdsService>(game.Engine(), settings));
        game.Load(1);
        ASSERT_TRUE(AdSupport::instance);
    }
    // The tests' waits are chosen around these lengths: 1.1 s outlasts the interstitial's 1 s,
    // while 1.0 s falls short of the rewarded ad's 2 s and 2.2 s passes it. Change them together.
    static engine::LocalAdsSettings Quick() {
        engine::LocalAdsSettings s;
        s.loadDelaySeconds = 0;
        s.interstitialSeconds = 1;
        s.rewardedSeconds = 2;
        return s;
    }
    // Frames until both ads have had time to load on their threads.
    void Settle() {
        // Loading runs in real time on other threads, so each try sleeps 2 ms and then steps a
        // frame to let the game see the outcome. After 200 tries it gives up without failing; a
        // caller notices when the ad does not show.
        for (int i = 0; i < 200; ++i) {
            AdSupport& ads = *AdSupport::instance;
            if (ads.interstitialAd && ads.interstitialAd->IsLoaded() && ads.rewardedAd && ads.rewardedAd->IsLoaded()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            game.Step();
        }
        game.Step(); // the loaded events
    }
    static int Coins() { return engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin); }
    static float Volume() { return engine::Audio::Current()->Volume(); }
    bool AdShown() { return game.IsShown("HouseAd"); }

    // Declared before the harness, so the test profile is in place before the harness is built and
    // outlives it.
    TestProfile profile;
    SceneHarness game;
};

} // namespace

TEST_F(Ads, TheGarageOfferPays2000WhenWatchedToTheEndAndLeavesTheGameAsItWas) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        // The stored setting is inverted: 0 means sounds on, 1 means off.
        engine::PlayerPrefs::SetInt(ProfileKeys::Sounds, soundsOn ? 0 : 1);
        // The second pass keeps the scene and service of the first, so the ad it shows is the
        // replacement made when the first one closed.
        if (!AdSupport::instance) Open();
        Settle();
        GarageController::instance->NotEnoughCoinPanel->SetActive(true);
        int before = Coins();
        // Kept for the address comparison below; the ad it points to may be gone by then, so it
        // must not be dereferenced.
        engine::Ad* shown = AdSupport::instance->rewardedAd.get();
        GarageController::instance->FreeCoinButton();
        ASSERT_TRUE(AdShown());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game stands still under the ad";
        EXPECT_EQ(Volume(), 0.0f);
        game.StepSeconds(1.0f);
        EXPECT_EQ(Coins(), before) << "not yet watched to the end";
        // 1.0 + 1.2 = 2.2 s, past the 2 s length. The payout arrives while the time scale is 0, so
        // the ad's countdown cannot depend on scaled game time.
        game.StepSeconds(1.2f);
        EXPECT_EQ(Coins(), before + 2000);
        EXPECT_FALSE(GarageController::instance->NotEnoughCoinPanel->ActiveSelf());
        EXPECT_TRUE(AdSupport::instance->LastRaceRewardedWatch);
        ASSERT_TRUE(game.Press("HouseAdClose"));
        game.Step();
        EXPECT_FALSE(AdShown());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The volume after the ad follows the stored setting. In the second pass it must end at 0,
        // although the first pass left it at 1.
        EXPECT_EQ(Volume(), soundsOn ? 1.0f : 0.0f);
        EXPECT_NE(AdSupport::instance->rewardedAd.get(), shown) << "a fresh ad replaces the one shown";
        EXPECT_EQ(Coins(), before + 2000) << "paid once";
        // The pass with sounds off ends muted, so the volume is put back for whatever runs next.
        engine::Audio::Current()->SetVolume(1.0f);
    }
}

TEST_F(Ads, ARewardedAdClosedEarlyPaysNothingButIsReplacedAndRestoresTime) {
    Open();
    Settle();
    int before = Coins();
    AdSupport::instance->WatchVideoForFreeCoin(2000);
    ASSERT_TRUE(AdShown());
    // A quarter of the 2 s length. Unlike the interstitial, a rewarded ad can be closed before its
    // countdown ends.
    game.StepSeconds(0.5f);
    ASSERT_TRUE(game.Press("HouseAdClose"));
    game.Step();
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(AdSupport::instance->LastRaceRewardedWatch);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Settle();
    AdSupport::instance->WatchVideoForFreeCoin(2000);
    EXPECT_TRUE(AdShown()) << "the replacement loaded and shows";
}

TEST_F(Ads, AnInterstitialClosesOnlyAfterItsCountdownAndIsReloaded) {
    Open();
    Settle();
    engine::Ad* first = AdSupport::instance->interstitialAd.get();
    AdSupport::instance->FinishAndBustedPanelAds();
    ASSERT_TRUE(AdShown());
    // The close button stays hidden until the 1 s countdown has run out.
    EXPECT_FALSE(game.IsShown("HouseAdClose"));
    game.StepSeconds(1.1f);
    ASSERT_TRUE(game.Press("HouseAdClose"));
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NE(AdSupport::instance->interstitialAd.get(), first);
    Settle();
    EXPECT_TRUE(AdSupport::instance->interstitialAd->IsLoaded());
}

TEST_F(Ads, DoublingAResultPaysItsPayoutOnceAndTheNextContinueShowsNoInterstitial) {
    Open();
    Settle();
    GameUiController& ui = *GameUiController::instance;
    // A won mission's result panel, paid 500, with its double-coin offer.
    ui.FinalPanel->SetActive(true);
    ui.DoubleCoinButtonUi->SetActive(true);
    // The amount the double-coin offer pays again. It is zeroed after paying, so a second claim
    // would have nothing to give.
    ui.LastEarnedReward = 500;
    ui.PlayedMissionCount = 1; // a continue that would show an interstitial
    game.Step();
    const int before = Coins();
    ASSERT_TRUE(game.Press("DoubleCoinButtonUi"));
    ASSERT_TRUE(AdShown());
    game.StepSeconds(2.2f);
    ASSERT_TRUE(game.Press("HouseAdClose"));
    game.Step();
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_EQ(game.Find<engine::Label>("TotalCoinTextInGame")->text, engine::FormatGrouped(before + 500));
    EXPECT_FALSE(game.IsShown("DoubleCoinButtonUi")) << "a result is doubled once";
    EXPECT_EQ(ui.LastEarnedReward, 0);
    // Pressing a button that cannot be pressed records a test failure. The macro expects exactly
    // that one failure, with this text, and keeps it from failing the test.
    EXPECT_NONFATAL_FAILURE(game.Press("DoubleCoinButtonUi"), "cannot be pressed now");

    engine::ScopedLogCapture log;
    // Waits for a loaded interstitial first, so that its absence after the continue comes from the
    // reward and not from an ad that was not ready.
    Settle();
    ui.RaceFinishContinueButton();
    game.Step();
    EXPECT_FALSE(log.Contains("SHOW FINISH ADS  !!!")) << "no interstitial after a paid reward";
    EXPECT_FALSE(AdShown());
    EXPECT_FALSE(AdSupport::instance->LastRaceRewardedWatch) << "cleared by the continue";
}

TEST(AdsMissing, ShowNothingAndPayNothing) {
    struct Case {
        const char* what;
        std::string provider;
        bool failLoads;
        bool settle;
    };
    // The first case asks without stepping a frame after the load; the other two step frames
    // first, so a failed load has had time to be reported.
    for (const Case& c : {Case{"asked before the service is up", "local", false, false},
                          Case{"every load fails, and is not retried", "local", true, true},
                          Case{"ads switched off", "off", false, true}}) {
        SCOPED_TRACE(c.what);
        // Each case gets its own profile and scene, so coins and ad state do not carry over.
        TestProfile profile;
        SceneHarness fresh;
        engine::LocalAdsSettings local;
        local.loadDelaySeconds = 0;
        local.failLoads = c.failLoads;
        engine::AdsSettings settings;
        settings.provider = c.provider;
        settings.local = local;
        fresh.Engine().AddSystem(std::make_unique<engine::AdsService>(fresh.Engine(), settings));
        fresh.Engine().LoadSceneNow(1);
        if (c.settle) {
            for (int i = 0; i < 20; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                fresh.Step();
            }
        }
        int before = engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin);
        AdSupport::instance->WatchVideoForFreeCoin(2000);
        AdSupport::instance->FinishAndBustedPanelAds();
        // Long enough for an ad arriving late to show itself or pay out.
        fresh.StepSeconds(3.0f);
        EXPECT_FALSE(fresh.IsShown("HouseAd"));
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin), before);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}
