// The UI hub on the real main scene: start-ups, the HUD, pause, the views and the result flow.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldOrigin.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdSupport.h"
#include "game/garage/GarageController.h"
#include "game/missions/RacePoint.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"
#include "game/world/PoliceCarControl.h"
#include "game/vehicle/FloatingOrigin.h"
#include "support/MainSceneTest.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Hub = MainSceneTest;

float Volume() { return engine::Audio::Current()->Volume(); }

// Counts the ad requests by the line they leave in the log. It sees only what reached the given
// sink, so the sink has to be installed before the requests are made.
int InterstitialRequests(const engine::RecordingLogSink& log) {
    const auto& lines = log.Entries();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const engine::RecordingLogSink::Entry& e) {
        return e.line.find("SHOW FINISH ADS  !!!") != std::string::npos;
    }));
}

} // namespace

// The counter behind the rate prompt (the prompt's panel comes with the phone): 0 is stored on
// the starts that show it.
TEST(HubStartUps, TheRateCounterComesRoundEveryThirdStartUntilThePlayerRates) {
    // The profile is declared outside the loop so that the stored count carries over from one
    // start to the next.
    TestProfile profile;
    std::vector<int> stored;
    // Six starts cover two full rounds of the counter.
    for (int start = 0; start < 6; ++start) {
        SceneHarness game;
        game.Load(1);
        stored.push_back(engine::PlayerPrefs::GetInt("RATE COUNT"));
        // The hub's own copy must agree with the stored value, also on the start that wraps to 0.
        EXPECT_EQ(GameUiController::instance->rateUsCount, stored.back());
        profile.Reopen();
    }
    // From an empty profile the count goes to 1, then 2, and the third start stores 0 in place of
    // 3.
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 0, 1, 2, 0}));

    // At 100 the counter stands still: another start neither raises it nor wraps it to 0.
    engine::PlayerPrefs::SetInt("RATE COUNT", 100); // the player rated
    SceneHarness game;
    game.Load(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE COUNT"), 100);
    EXPECT_EQ(GameUiController::instance->rateUsCount, 100);
}

TEST_F(Hub, ContinuingResultsOpensUpgradesOnTheFirstFourthAndEighthElseAnAd) {
    auto log = std::make_shared<engine::RecordingLogSink>();
    // The previous sink is kept so that it can be put back at the end of the test.
    auto previous = engine::Log::SetSink(log);
    int upgradePages = 0;
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("continue " + std::to_string(n));
        // Back to the driving view first, so that being in the garage afterwards can only come
        // from this continue.
        Ui().OpenGame();
        // A low police timer keeps the continue out of the branch that starts a chase, which would
        // leave it uncounted.
        Control().LastPoliceTimer = 10;
        // Taken before the continue, because the log keeps the requests of all earlier rounds.
        const int ads = InterstitialRequests(*log);
        Ui().RaceFinishContinueButton();
        // The turn is decided by the number of counted continues, so these must be the 1st, 4th
        // and 8th since the scene loaded.
        const bool upgrades = n == 1 || n == 4 || n == 8;
        EXPECT_EQ(Ui().IsPlayerInGarage, upgrades);
        if (upgrades) {
            EXPECT_TRUE(GarageController::instance->UpgradePanel->ActiveInHierarchy());
        }
        // An upgrade visit and an ad exclude each other: the request count rises by exactly one or
        // not at all.
        EXPECT_EQ(InterstitialRequests(*log), ads + (upgrades ? 0 : 1));
        upgradePages += upgrades;
        EXPECT_EQ(Ui().PlayedMissionCount, n);
        EXPECT_EQ(Control().LastMissionTimer, 0.0f);
    }
    EXPECT_EQ(upgradePages, 3);

    // A rewarded ad since the last continue spares the player the interstitial once.
    Ui().OpenGame();
    // Ten continues are counted by now and the tenth asked for an ad, so silence on this one comes
    // from the flag. The flag is used up by it and reads false afterwards.
    AdSupport::instance->LastRaceRewardedWatch = true;
    const int ads = InterstitialRequests(*log);
    Ui().RaceFinishContinueButton();
    EXPECT_EQ(InterstitialRequests(*log), ads);
    EXPECT_FALSE(AdSupport::instance->LastRaceRewardedWatch);
    // The sink is global, so the recording one must not stay installed for the tests that follow.
    engine::Log::SetSink(previous);
}

TEST_F(Hub, ContinuingLongAfterThePoliceStartsAChaseUncounted) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    // A chase already running would take the other path, tested further down.
    ASSERT_FALSE(police.Active());
    // 251 is long enough to start a chase; the next test shows that 100 is not.
    Control().LastPoliceTimer = 251;
    Ui().RaceFinishContinueButton();
    EXPECT_TRUE(police.Active());
    EXPECT_TRUE(Ui().MinimapPoliceIcon->ActiveSelf());
    // Starting the chase replaces the usual continue: nothing is counted, the garage stays shut
    // and the police timer starts over from 0.
    EXPECT_EQ(Ui().PlayedMissionCount, 0);
    EXPECT_EQ(Control().LastPoliceTimer, 0.0f);
    EXPECT_FALSE(Ui().IsPlayerInGarage);

    // With a pursuer already out the continue ends it (the busted continue) and is counted.
    police.TargetHealth = 300;
    // The timer is again past the wait, so it is the active pursuer that decides here: the chase
    // ends rather than a second one starting.
    Control().LastPoliceTimer = 300;
    Ui().RaceFinishContinueButton();
    EXPECT_FALSE(police.Active());
    EXPECT_EQ(police.TargetHealth, 0.0f);
    EXPECT_EQ(Ui().PlayedMissionCount, 1);
}

// Without a pursuit the continue leaves the busted continue alone: the pressure and the timers
// stay as they were.
TEST_F(Hub, ContinuingWithoutAPursuitLeavesThePoliceAlone) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    police.TargetHealth = 50;
    // Well below the wait that starts a chase, and no pursuer is out, so neither police branch
    // applies.
    Control().LastPoliceTimer = 100;
    Control().LastMissionTimer = 40;
    Ui().RaceFinishContinueButton();
    EXPECT_FALSE(police.Active());
    // Ending a pursuit clears this value to 0, so 50 shows that path was not taken.
    EXPECT_EQ(police.TargetHealth, 50.0f);
    EXPECT_EQ(Control().LastPoliceTimer, 100.0f);
}

TEST_F(Hub, NitroIsRequestedOnlyWhileTheSupplyIsAboveFive) {
    // The limit itself is excluded: a supply of exactly 5 gives no boost, 5.5 does.
    for (auto [supply, boost] : std::vector<std::pair<float, float>>{{5.0f, 0.0f}, {2.0f, 0.0f}, {5.5f, 1.0f}, {80.0f, 1.0f}}) {
        SCOPED_TRACE(supply);
        // Cleared for each case, so that a boost left by the case before cannot pass for a new
        // request.
        Vehicle().boostInput = 0;
        Ui().NitroButon(1);
        Vehicle().nitro = supply;
        // The hub's step is called directly, so no other part of the game runs between setting the
        // supply and reading the request.
        Ui().FixedUpdate();
        EXPECT_EQ(Vehicle().boostInput, boost);
        // The button is released so that the next case starts unpressed.
        Ui().NitroButon(0);
    }
}

TEST_F(Hub, TheMinimapTurnsWithTheCarAndZoomsOutWithSpeed) {
    auto* body = Car().GetComponent<engine::RigidBody>();
    // High up and without gravity, the car meets no ground or traffic that could turn or stop it.
    body->SetUseGravity(false);
    Car().transform().SetPosition(engine::Vec3(120.0f, 400.0f, -80.0f));
    for (auto [kmh, zoom] : std::vector<std::pair<float, float>>{{0.0f, 0.8f}, {200.0f, 0.55f}}) {
        SCOPED_TRACE(kmh);
        // The zoom needs time to settle, and the speed is set anew before each step so that it
        // cannot decay meanwhile.
        for (int i = 0; i < 120; ++i) {
            SetSpeed(kmh);
            game.Step();
        }
        engine::Transform& minimap = Ui().MiniMapRotationObject->transform();
        EXPECT_NEAR(minimap.LocalScale().x, zoom, 0.003f);
        EXPECT_NEAR(minimap.LocalScale().y, zoom, 0.003f);
        EXPECT_NEAR(minimap.LocalScale().z, 1.0f, 1e-4f);
        // The maps work in city coordinates, while the transform holds a scene position that may
        // have been shifted.
        const engine::Vec3 p = engine::WorldOrigin::ToCity(Car().transform().Position());
        EXPECT_NEAR(minimap.LocalEulerAngles().z, Car().transform().EulerAngles().y, 0.01f);
        // The minimap slides under a fixed car, so its offset is the negated position, whereas the
        // big map moves the icon, with 1000 added on both axes. A car at x 120, z -80 gives (-120,
        // 80) on the first and (1120, 920) on the second.
        EXPECT_LT(glm::distance(Ui().MiniMapPositionObject->AnchoredPosition(), engine::Vec2(-p.x, -p.z)), 0.5f);
        EXPECT_LT(glm::distance(Ui().BigMapPlayerIcon->AnchoredPosition(), engine::Vec2(p.x + 1000, p.z + 1000)), 0.5f);
    }
}

// The camera that follows the car re-centres the world once it is far out; the HUD stays where it
// is on the screen and the maps go on showing where the car is in the city, not where it sits in
// the re-centred scene.
TEST_F(Hub, TheMapsShowTheCityPositionAfterTheWorldIsRecentred) {
    auto* body = Car().GetComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    // The component is added only when the camera lacks one. With a threshold of 300, the car's
    // new place, about 522 from the city's origin, is far enough out to trigger a shift.
    if (!Ui().GameCamera->GetComponent<FloatingOrigin>()) Ui().GameCamera->AddComponent<FloatingOrigin>()->threshold = 300.0f;
    const engine::Vec3 hud = Ui().GameUiPanel->transform().Position(); // on the screen
    const engine::Vec3 city(420.0f, 400.0f, -310.0f);
    // Shifts may have happened before this point, so the test looks for an increase and not for a
    // fixed number.
    const int shifts = engine::WorldOrigin::ShiftCount();
    // Converted from city coordinates, so the car lands on the intended spot even if the world has
    // been shifted already.
    Car().transform().SetPosition(engine::WorldOrigin::FromCity(city));
    for (int i = 0; i < 30; ++i) {
        // The speed is held at zero so that the car is still at the same city position when the
        // maps are compared.
        SetSpeed(0.0f);
        game.Step();
    }
    // Without a shift, scene and city positions could coincide and the checks below would prove
    // nothing.
    ASSERT_GT(engine::WorldOrigin::ShiftCount(), shifts);
    // Near the scene's origin now, although its city position, checked next, has not changed.
    EXPECT_LT(glm::length(engine::Vec2(Car().transform().Position().x, Car().transform().Position().z)), 50.0f);
    const engine::Vec3 p = engine::WorldOrigin::ToCity(Car().transform().Position());
    EXPECT_LT(glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(city.x, city.z)), 1.0f);
    // For the city position (420, -310) the minimap offset is (-420, 310) and the big map's icon
    // stands at (1420, 690).
    EXPECT_LT(glm::distance(Ui().MiniMapPositionObject->AnchoredPosition(), engine::Vec2(-city.x, -city.z)), 1.0f);
    EXPECT_LT(glm::distance(Ui().BigMapPlayerIcon->AnchoredPosition(), engine::Vec2(city.x + 1000, city.z + 1000)), 1.0f);
    EXPECT_LT(glm::distance(Ui().GameUiPanel->transform().Position(), hud), 0.5f) << "the HUD stays on the screen";

    // The phone's map opens on the car's city position too.
    Ui().PhoneMapButton();
    // The phone's map has its own offset: (-1000 - 420, 1000 + 310) puts its content at (-1420,
    // 1310).
    EXPECT_LT(glm::distance(Ui().PhoneMapContent->AnchoredPosition(), engine::Vec2(-1000 - city.x, 1000 - city.z)), 1.0f);
    Ui().PhoneMapBack();

    // A mission point that starts in the re-centred scene pins its icons where it is in the city.
    RacePoint& point = *Control().RacePointParent->GetComponentsInChildren<RacePoint>(true).front();
    // Called by hand so that the icons are placed now, after the shift.
    point.Start();
    const engine::Vec3 site = engine::WorldOrigin::ToCity(point.transform().Position());
    // The icon's local x and y hold the city's x and z; the height is dropped.
    EXPECT_LT(glm::distance(engine::Vec2(point.MiniMapIcon->transform().LocalPosition()), engine::Vec2(site.x, site.z)), 0.01f);
    EXPECT_EQ(point.BigMapIcon->transform().LocalPosition(), point.MiniMapIcon->transform().LocalPosition());

    // Travel from the map lands on the destination the city data names.
    CityData data;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), data, error)) << error;
    ASSERT_FALSE(data.destinations.empty());
    const NamedPose& goal = data.destinations.front();
    // The hub travels to whatever object is set here. It is looked up by the name in the city
    // data, so the landing can be compared with the position in that file.
    Ui().TempNavigationTarget = game.Find(goal.name);
    ASSERT_TRUE(Ui().TempNavigationTarget);
    Ui().NavigatorOpenOk(true);
    // The object lies in the shifted scene and the file does not, so the landing is turned back
    // into city coordinates first.
    const engine::Vec3 landed = engine::WorldOrigin::ToCity(Car().transform().Position());
    EXPECT_LT(glm::distance(engine::Vec2(landed.x, landed.z), engine::Vec2(goal.pose.position.x, goal.pose.position.z)), 0.5f);
}

TEST_F(Hub, PausingSilencesAndResumingRestoresTheVolumeOnlyWithSoundsOn) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        soundsOn ? Ui().SoundsOn() : Ui().SoundsOff();
        ASSERT_TRUE(game.Press("PauseButton"));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(Volume(), 0.0f);
        EXPECT_TRUE(game.IsShown("PausePanel"));
        EXPECT_FALSE(game.IsShown("GameUiPanel"));
        ASSERT_TRUE(game.Press("ResumeButton"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // Resuming must go by the sound setting: restoring full volume regardless would undo the
        // player's choice in the second round.
        EXPECT_EQ(Volume(), soundsOn ? 1.0f : 0.0f);
        EXPECT_FALSE(game.IsShown("PausePanel"));
        EXPECT_TRUE(game.IsShown("GameUiPanel"));
    }
    // Leaving for the start scene restores time, keeps the silence, and reloads everything.
    ASSERT_TRUE(game.Press("PauseButton"));
    // Time has to run again before the start scene, or that scene would begin frozen at scale 0.
    ASSERT_TRUE(game.Press("PauseGarageButton"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(game.Scene(), 0);
}

TEST_F(Hub, TheViewsSetTheFogReflectionAndTheirOverlays) {
    // This is a reference to the live settings; the line below takes a copy of the city's values,
    // to compare with after the garage has changed them.
    auto& settings = game.Engine().GetSystem<engine::Renderer>()->Settings();
    const engine::RenderSettings city = settings;
    Ui().OpenGarage();
    EXPECT_EQ(settings.fogColor, engine::Vec4(0.15f, 0.15f, 0.15f, 1.0f));
    EXPECT_EQ(settings.fogStart, 16.0f);
    EXPECT_EQ(settings.fogEnd, 22.0f);
    EXPECT_EQ(Ui().GameLoadingAlphaValue, 1.0f);
    game.StepSeconds(0.6f);
    // The hub's value may run past zero, so it is only bounded here, while the overlay's own alpha
    // must be exactly 0.
    EXPECT_LE(Ui().GameLoadingAlphaValue, 0.0f);
    EXPECT_EQ(Ui().GarageLoading->alpha, 0.0f) << "the garage's overlay faded out";
    EXPECT_EQ(Vehicle().handbrakeInput, 1.0f) << "the car is held in the garage";

    Ui().OpenGame();
    // Leaving the garage has to bring back each fog value it replaced.
    EXPECT_EQ(settings.fogColor, city.fogColor);
    EXPECT_EQ(settings.fogStart, city.fogStart);
    EXPECT_EQ(settings.fogEnd, city.fogEnd);
    game.StepSeconds(0.6f);
    EXPECT_EQ(Ui().GameLoading->alpha, 0.0f);
}

TEST_F(Hub, ABustShowsTheResultAfterTwoSecondsAndLetsContinueAfterFour) {
    // The panel is put by hand into the state a fresh result starts from: transparent, with a full
    // countdown that still catches touches.
    Ui().FinalPanelAlpha->alpha = 0;
    Ui().ContinueCountdownSlider->fillAmount = 1;
    Ui().ContinueCountdownSlider->raycastTarget = true;
    // Setting the flag is all it takes; the frames stepped below then carry the fade and the
    // countdown.
    Ui().PoliceBusted = true;
    game.StepSeconds(2.0f);
    EXPECT_NEAR(Ui().FinalPanelAlpha->alpha, 1.0f, 0.01f);
    // 3.9 s in all: the countdown still catches touches. The 0.2 s further down passes the
    // four-second mark.
    game.StepSeconds(1.9f);
    EXPECT_TRUE(Ui().ContinueCountdownSlider->raycastTarget);
    game.StepSeconds(0.2f);
    EXPECT_EQ(Ui().ContinueCountdownSlider->fillAmount, 0.0f);
    EXPECT_FALSE(Ui().ContinueCountdownSlider->raycastTarget);

    // Continuing ends the fade: the next result panel's countdown is its own.
    Ui().RaceFinishContinueButton();
    Ui().ContinueCountdownSlider->fillAmount = 1;
    // A fade still running would drive the refilled countdown down again within this second.
    game.StepSeconds(1.0f);
    EXPECT_EQ(Ui().ContinueCountdownSlider->fillAmount, 1.0f);
}

TEST_F(Hub, APoliceHitReplaysExactlyEightGlitchFrames) {
    // The burst at scene start has to finish first, or its frames would mix with those of the hit.
    game.StepSeconds(1.0f);
    EXPECT_EQ(Ui().ScreenErrorCount, 8) << "the burst at scene start";
    EXPECT_EQ(Ui().ScreenErrorEffect->alpha, 0.0f);
    // Zeroing the timer and the count is what sets off a new burst.
    Ui().ScreenErrorTimer = 0;
    Ui().ScreenErrorCount = 0;
    std::vector<std::string> sprites;
    float shownAlpha = 0;
    for (int i = 0; i < 120; ++i) {
        game.Step();
        // Sampled only during the burst, since the alpha is back at 0 once the count reaches 8.
        if (Ui().ScreenErrorCount < 8) shownAlpha = std::max(shownAlpha, Ui().ScreenErrorEffect->alpha);
    }
    EXPECT_EQ(Ui().ScreenErrorCount, 8);
    EXPECT_EQ(Ui().ScreenErrorEffect->alpha, 0.0f);
    EXPECT_GT(shownAlpha, 0.0f);
    // Whatever pictures were picked, each image must end up with one from the hub's list.
    for (auto& image : Ui().ScreenErrorImage)
        EXPECT_NE(std::find(Ui().ScreenErrorSprite.begin(), Ui().ScreenErrorSprite.end(), image->sprite),
                  Ui().ScreenErrorSprite.end());
}

TEST_F(Hub, TheCarAssistantDrawsOnTheCityHud) {
    CarAssistant::Hud& hud = CarAssistant::instance->hud;
    // The assistant has to hold the very same objects as the hub, since a lookalike would be
    // updated unseen.
    EXPECT_EQ(hud.gameUiPanel.get(), Ui().GameUiPanel.get());
    EXPECT_EQ(hud.driftSliderPanel.get(), Ui().DriftSliderPanel.get());
    EXPECT_EQ(hud.driftText.get(), Ui().DriftText.get());
    EXPECT_EQ(hud.driftXText.get(), Ui().DriftXText.get());
    EXPECT_EQ(hud.driftSlider.get(), Ui().DriftSlider.get());
    EXPECT_EQ(hud.totalCoinText.get(), Ui().TotalCoinTextInGame.get());
    EXPECT_EQ(hud.levelText.get(), Ui().LevelTextInGame.get());
    // Two null pointers would also compare equal above, so some of them are checked to be set.
    EXPECT_TRUE(hud.gameUiPanel && hud.driftText && hud.totalCoinText) << "the city HUD has them";

    // A paid drift shows its coins on the gameplay controller's pop-up.
    ASSERT_TRUE(CarAssistant::instance->showEarnedCoins);
    // Calls the hook the way a paid drift would; the step after it gives the pop-up a frame to
    // appear.
    CarAssistant::instance->showEarnedCoins(250);
    game.Step();
    EXPECT_EQ(Ui().PopupCoinText->text, "+250");
    EXPECT_TRUE(Ui().PopupCoinTextParent->ActiveSelf());
}
