// Mission points on the real main scene: acceptance, the radar, checkpoints and laps, the lost
// car, the result and its payment (doubled by a rewarded ad), reopening and the lent vehicle.
#include "engine/ads/AdsService.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdSupport.h"
#include "game/missions/LevelCurve.h"
#include "game/missions/RacePoint.h"
#include "game/ui/NavigationDebugger.h"
#include "game/world/TrafficControl.h"
#include "support/MainSceneTest.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Mode = RacePoint::Mode;

// Builds mission points in code on the real main scene and takes them through their whole life:
// made, prepared, started past the countdown, finished by a checkpoint, a cancel or a clock, and
// continued back to the city. The tests read the outcome from the stored profile (coins, XP, wins,
// level), the UI texts and the point's own state. Points share one race id and the profile carries
// over within a test, so totals are read before each round and compared as differences, and tests
// that make one point after another switch off the one they are done with.
class Mission : public MainSceneTest {
protected:
    // A point at the car (or 150 to its side), under a branch inside the container of all points,
    // with its marker and a trigger volume; checkpoints in a row ahead, 60 apart.
    RacePoint& MakePoint(Mode mode, int reward, float target, int checkpoints = 0, bool atCar = true) {
        // The point hangs two levels below the container, the same depth as in the content trees,
        // because start-up looks for the container there.
        engine::GameObject* all = engine::GameObject::Create("Mission points");
        engine::GameObject* branch = engine::GameObject::Create("Branch");
        branch->transform().SetParent(&all->transform(), false);
        engine::GameObject* o = engine::GameObject::Create("Mission point");
        o->transform().SetParent(&branch->transform(), false);
        o->transform().SetPosition(Car().transform().Position() + engine::Vec3(atCar ? 0.0f : 150.0f, 0.0f, 0.0f));
        engine::GameObject* marker = engine::GameObject::Create("Marker");
        marker->transform().SetParent(&o->transform(), false);
        auto* volume = o->AddComponent<engine::BoxCollider>();
        volume->SetSize(engine::Vec3(30.0f));
        volume->SetIsTrigger(true);
        RacePoint* point = o->AddComponent<RacePoint>();
        point->RacePointMode = mode;
        point->RaceId = 7001;
        point->Reward = reward;
        point->TargetValue = target;
        engine::GameObject* row = engine::GameObject::Create("Checkpoints");
        for (int i = 0; i < checkpoints; ++i) {
            engine::GameObject* c = engine::GameObject::Create("Checkpoint");
            c->SetTag("CheckPoint");
            c->transform().SetParent(&row->transform(), false);
            // The first point's row stands at z +300, +360, +420 from the car. The next point's
            // row moves 40 sideways, so the 8-wide boxes of two rows made from the same car
            // position do not overlap.
            c->transform().SetPosition(Car().transform().Position() + engine::Vec3(40.0f * made_, 0.0f, 300.0f + 60.0f * i));
            auto* box = c->AddComponent<engine::BoxCollider>();
            box->SetSize(engine::Vec3(8.0f));
            box->SetIsTrigger(true);
            point->CheckPoints.emplace_back(c);
        }
        ++made_;
        // The point's start-up runs in this step, so mode, target and checkpoints have to be set
        // before it.
        game.Step();
        return *point;
    }
    // Prepared, started, and past the countdown. The car waits inside the first checkpoint, so
    // the physics passes it at once.
    void Run(RacePoint& point) {
        // The ASSERTs below leave only this helper; after a failure in here the calling test still
        // goes on.
        point.PrepareToRace();
        game.StepSeconds(0.1f);
        // A point without a route has no first checkpoint to pass, so there is nothing to check.
        if (!point.CheckPoints.empty()) {
            ASSERT_EQ(point.CurrentCheckPoint, 1);
        }
        Ui().RaceReadyButton();
        game.StepSeconds(4.1f);
        ASSERT_TRUE(point.StartCountDown);
        ASSERT_LE(point.CountDown, -0.5f);
    }
    // The physics' stay events of the car in the point's volume at that speed, for that long.
    void StayAt(RacePoint& point, float kmh, float seconds) {
        engine::Collider& chassis = *Car().GetComponentInChildren<engine::BoxCollider>();
        // Adding 0.5 rounds to the nearest frame: 0.1 s makes 6 calls, 1 s makes 60. The game
        // itself is not stepped, so the physics cannot move the car or add events of its own
        // meanwhile.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            CarAssistant::instance->Speed = kmh;
            point.OnTriggerStay(chassis);
            point.Update();
        }
    }
    // The continue button, with a rewarded ad just watched so no interstitial pauses the game;
    // back in the city if it opened the garage's upgrades.
    void Continue() {
        AdSupport::instance->LastRaceRewardedWatch = true;
        Ui().RaceFinishContinueButton();
        if (Ui().IsPlayerInGarage) Ui().OpenGame();
    }
    int made_ = 0; // points made: each one's checkpoints in a row of its own

    static std::string Text(const engine::Ref<engine::Label>& label) { return label->text; }
};

} // namespace

TEST_F(Mission, StandingStillInThePointPreparesTheMissionAfterTwoSeconds) {
    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 3);
    // Just short of the two seconds, so the timer has nearly filled but nothing is accepted yet.
    game.StepSeconds(1.8f);
    EXPECT_GT(point.AcceptTimer, 1.5f) << "the physics reports the car standing in the volume";
    EXPECT_FALSE(point.RaceAccept);
    game.StepSeconds(0.8f); // the car settles on its wheels first
    EXPECT_TRUE(point.RaceAccept);
    EXPECT_EQ(Control().CurrentRacePoint.get(), &point);
    EXPECT_TRUE(Ui().RaceReadyPanel->ActiveSelf());
    EXPECT_EQ(Text(Ui().RaceModeText), "STREET RACE");
    EXPECT_EQ(Text(Ui().RewardedText), "500");
    // 90 seconds are shown as minutes and seconds; a target of 30 is shown as "30 sec" instead.
    EXPECT_EQ(Text(Ui().RaceTargetText), "TARGET: 1:30");
    EXPECT_LT(glm::distance(Car().transform().Position(), point.CheckPoints[0]->transform().Position()), 1.5f)
        << "the car waits at the first checkpoint";
}

TEST_F(Mission, AMissionStartingOnThePointIsPreparedOnceThoughTheCarStaysInTheVolume) {
    RacePoint& point = MakePoint(Mode::PassNear, 500, 5); // no route: the car starts on the point
    game.StepSeconds(2.6f);
    ASSERT_TRUE(point.RaceAccept);
    // The volume is 30 wide, so 6 off its middle is still inside. A second preparation would pull
    // the car back those 6, far more than the 1 allowed below.
    const engine::Vec3 moved = Car().transform().Position() + engine::Vec3(0.0f, 0.0f, 6.0f);
    Car().transform().SetPosition(moved); // still inside the volume
    game.StepSeconds(0.2f);
    EXPECT_LT(glm::distance(Car().transform().Position(), moved), 1.0f) << "preparing again puts the car back on the point";
}

TEST_F(Mission, DrivingThroughOrCreepingAboutNeverAccepts) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> legs; // km/h, seconds; repeated
        float timerAtEnd;                          // below this
    } cases[] = {
        {"through at 10", {{10, 3}}, 0.01f},
        {"creeping: half a second still, 0.4 s moving", {{0, 0.5f}, {20, 0.4f}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RacePoint& point = MakePoint(Mode::Drift, 500, 1000);
        // The step in MakePoint may already have counted the car standing in the volume, so the
        // clock starts from zero here.
        point.AcceptTimer = 0;
        float highest = 0;
        // Seven creeping rounds add up to 3.5 s of standing still. A timer that merely paused
        // while the car moves would pass two seconds and accept.
        for (int round = 0; round < 7; ++round)
            for (auto [kmh, seconds] : c.legs) {
                StayAt(point, kmh, seconds);
                highest = std::max(highest, point.AcceptTimer);
            }
        EXPECT_FALSE(point.RaceAccept);
        EXPECT_LT(highest, 2.0f);
        EXPECT_LT(point.AcceptTimer, c.timerAtEnd + 1.0f);
        // The next case's point is made at the same car, and two live volumes there would both see
        // it.
        point.gameObject().SetActive(false);
    }
}

TEST_F(Mission, TheRadarPaysItsTierAtOnceAndReopensAfterThreeSeconds) {
    // Payment is a share of the 900: a third (300), half (450), all of it, or an eighth, 900 / 8 =
    // 112.5 cut to 112. Speeds stand on both sides of the steps at 160, 120 and 80: 161 pays 450
    // and 160 pays 900, while 81 and 80 pay the same and differ only in OnRace.
    struct Case {
        float speed;
        int paid;
        const char* word;
        bool onRace;
    } cases[] = {{200, 300, "AWESOME SPEED", true}, {190, 450, "GREAT SPEED", true}, {161, 450, "GREAT SPEED", true},
                 {160, 900, "GOOD SPEED", true},    {121, 900, "GOOD SPEED", true},  {120, 112, "BAD SPEED", true},
                 {81, 112, "BAD SPEED", true},      {80, 112, "BAD SPEED", false}};
    // Set 150 to the side, so the parked car never touches the volume and only the events sent by
    // StayAt count.
    RacePoint& point = MakePoint(Mode::Radar, 900, 0, 0, false);
    EXPECT_FALSE(point.MapIconIsNew) << "no badge wanted";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const int coins = Int("TOTAL COIN");
        const float xp = Float("XP");
        StayAt(point, c.speed, 1.0f);
        EXPECT_EQ(Int("TOTAL COIN"), coins + c.paid) << "paid once however long the car stays";
        EXPECT_FLOAT_EQ(Float("XP"), xp + static_cast<float>(c.paid));
        EXPECT_EQ(Text(Ui().RaceInfoBottom), c.word);
        EXPECT_EQ(Control().OnRace, c.onRace);
        EXPECT_FALSE(point.RaceAccept) << "a radar never accepts";
        EXPECT_FALSE(point.RacePointTransform->ActiveSelf());
        // Real frames, so that the radar's clock runs past its three seconds; the next case needs
        // the point open again.
        game.StepSeconds(3.1f);
        EXPECT_FALSE(point.RadarUsed);
        EXPECT_TRUE(point.RacePointTransform->ActiveSelf());
        EXPECT_FALSE(Control().OnRace);
    }
}

TEST_F(Mission, ATimeLeftRunGainsTimeAtEachCheckpointAndStartsAgainFromTheScenesTarget) {
    RacePoint& point = MakePoint(Mode::TimeLeft, 500, 30, 3);
    Run(point);
    // 12 seconds left plus the scene's 30 make 42. The target and the slider's end move along, so
    // the bar is full again after each gain.
    point.LeftTime = 12;
    point.NextCheckpoint();
    EXPECT_FLOAT_EQ(point.LeftTime, 42);
    EXPECT_FLOAT_EQ(point.TargetValue, 42);
    EXPECT_FLOAT_EQ(Ui().DriftCompleteSlider->maxValue, 42);
    point.LeftTime = 5;
    const int wins = Int("TOTAL WIN");
    point.NextCheckpoint();
    EXPECT_TRUE(point.FinishRace);
    EXPECT_EQ(Int("TOTAL WIN"), wins + 1) << "-5 against the target: a success";
    Continue();
    // Past the six seconds a continued point stays closed, so it can be prepared a second time.
    game.StepSeconds(6.1f);
    point.PrepareToRace();
    // The first run left 42 in the target; without going back to 30 each new run would start with
    // more time than the last.
    EXPECT_FLOAT_EQ(point.TargetValue, 30);
    EXPECT_EQ(Text(Ui().RaceTargetText), "TARGET: 30 sec") << "the ready panel shows the scene's target";
}

TEST_F(Mission, ATimeLeftClockRunningOutFails) {
    RacePoint& point = MakePoint(Mode::TimeLeft, 500, 1, 3);
    const int losses = Int("TOTAL LOSE");
    Run(point);
    EXPECT_FALSE(point.FinishRace);
    game.StepSeconds(1.2f); // 1 second, and 1 more for the first checkpoint
    EXPECT_TRUE(point.FinishRace);
    EXPECT_EQ(Int("TOTAL LOSE"), losses + 1);
}

TEST_F(Mission, ALapRaceEndsOnTheThirdCrossingOfTheLastCheckpoint) {
    RacePoint& point = MakePoint(Mode::Circuit, 500, 900, 5);
    Run(point);
    auto enabled = [&](int i) { return point.CheckPoints[i]->GetComponent<engine::BoxCollider>()->Enabled(); };
    for (int lap = 0; lap < 3; ++lap) {
        SCOPED_TRACE(lap);
        // Run has already crossed checkpoint 0, so the first lap starts at 1. 4 + 5 + 5 crossings
        // here and that one make the 15 counted below.
        for (int i = lap == 0 ? 1 : 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(enabled(j), j == i) << "only the next checkpoint can be crossed";
            }
            EXPECT_FALSE(point.FinishRace);
            // The car's own trigger event, as the physics delivers it.
            Control().OnTriggerEnter(*point.CheckPoints[i]->GetComponent<engine::BoxCollider>());
        }
    }
    EXPECT_TRUE(point.FinishRace);
    EXPECT_EQ(point.TotalPassedCheckpoint, 15);
    EXPECT_EQ(point.CircuitLapCount, 0) << "reset by the finish";
}

TEST_F(Mission, ALostCarIsPutBackOnTheRouteAfterTwelveSecondsInRacesOnly) {
    // The traffic stays parked: a passing car could shove the car just put back and turn it.
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    // The car goes to the next checkpoint, facing the one after it. If the next one is the last,
    // there is nothing beyond to face, so it goes to the one before and faces the last. With 3
    // checkpoints and 1 passed, that is at 1 facing 2; with 2 passed, the next is the last, so
    // again at 1 facing 2.
    struct Case {
        Mode mode;
        int checkpoints, passed;
        int at, facing; // checkpoints; -1: not moved
    } cases[] = {{Mode::Sprint, 2, 1, 0, 1},
                 {Mode::Sprint, 3, 1, 1, 2},
                 {Mode::Sprint, 3, 2, 1, 2},
                 {Mode::TimeLeft, 2, 1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RacePoint::ModeName(c.mode)) + ", " + std::to_string(c.checkpoints) + " checkpoints, " +
                     std::to_string(c.passed) + " passed");
        RacePoint& point = MakePoint(c.mode, 500, 10000, c.checkpoints);
        Run(point);
        // Run has passed the first checkpoint, so only the passes beyond it are made here: one for
        // passed = 2, none for passed = 1.
        for (int i = 1; i < c.passed; ++i) point.NextCheckpoint();
        game.StepSeconds(11.9f);
        if (c.at >= 0) {
            EXPECT_GT(point.LastCheckpointContactTimer, 11.5f) << "not yet";
        }
        // 11.9 and 0.6 make 12.5, just over the twelve seconds, so a clock that started again
        // reads well below 1.
        game.StepSeconds(0.6f);
        const engine::Vec3 now = Car().transform().Position();
        if (c.at < 0) {
            EXPECT_EQ(point.LastCheckpointContactTimer, 0.0f) << "no lost-car clock in this mode";
        } else {
            EXPECT_LT(point.LastCheckpointContactTimer, 1.0f) << "the clock starts again";
            const engine::Vec3 at = point.CheckPoints[c.at]->transform().Position();
            // Height is left out of the comparison, since the car rests on its wheels and the
            // checkpoint's centre need not be level with it.
            EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(at.x, at.z)), 3.0f);
            const engine::Vec3 to = point.CheckPoints[c.facing]->transform().Position() - at;
            // A dot product above 0.95 allows about 18 degrees off the direction to the next
            // checkpoint.
            EXPECT_GT(glm::dot(Car().transform().Forward(), glm::normalize(to)), 0.95f);
        }
        point.LeftTime = 10000;
        // The flag is picked up by the point during the next step, so that step has to come before
        // Continue.
        Ui().CancelMission = true;
        game.Step();
        Continue();
        point.gameObject().SetActive(false);
    }
}

TEST_F(Mission, ATrafficRacerEndsTheFrameTheNearMissesReachTheTarget) {
    RacePoint& point = MakePoint(Mode::PassNear, 500, 10);
    Run(point);
    EXPECT_EQ(Control().TotalPassedCar, 0);
    // One short of the target of 10. Setting the count does nothing by itself; the point compares
    // it in its own frame.
    Control().TotalPassedCar = 9;
    game.Step();
    EXPECT_FALSE(point.FinishRace);
    Control().TotalPassedCar = 10;
    const int wins = Int("TOTAL WIN");
    game.Step();
    EXPECT_TRUE(point.FinishRace);
    EXPECT_EQ(Int("TOTAL WIN"), wins + 1);
}

TEST_F(Mission, TheResultPaysTheRewardAnEighthOrNothingAndCountsWinsAndLosses) {
    // A failure pays an eighth, rounded down: 500 / 8 = 62.5 gives 62, and 7 / 8 gives 0. The
    // double offer shows even for that 0, but not after a cancel, which pays nothing and counts as
    // a loss although its time of 10 is within the target.
    struct Case {
        const char* what;
        int reward;
        float result; // seconds against a target of 90
        bool cancel;
        int paid;
        bool doubleOffer, won;
    } cases[] = {
        {"success", 500, 75.4f, false, 500, true, true},
        {"success again", 500, 80, false, 500, true, true},
        {"failure", 500, 95, false, 62, true, false},
        {"failure of a small reward", 7, 95, false, 0, true, false},
        {"cancelled", 500, 10, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RacePoint& point = MakePoint(Mode::Sprint, c.reward, 90, 2);
        const int coins = Int("TOTAL COIN"), wins = Int("TOTAL WIN"), losses = Int("TOTAL LOSE");
        const float xp = Float("XP");
        Run(point);
        point.LeftTime = c.result - 1.0f / 60.0f;
        if (c.cancel) {
            Ui().CancelMission = true;
        } else {
            // With two checkpoints and the first one passed in Run, this single call crosses the
            // finish.
            point.NextCheckpoint();
        }
        game.Step();
        ASSERT_TRUE(point.FinishRace);
        EXPECT_EQ(Int("TOTAL COIN"), coins + c.paid);
        EXPECT_FLOAT_EQ(Float("XP"), xp + static_cast<float>(c.paid));
        EXPECT_EQ(Text(Ui().FinalRewardText), std::string("+").append(std::to_string(c.paid)));
        EXPECT_EQ(Ui().DoubleCoinButtonUi->ActiveSelf(), c.doubleOffer);
        EXPECT_EQ(Int("TOTAL WIN"), wins + (c.won ? 1 : 0));
        EXPECT_EQ(Int("TOTAL LOSE"), losses + (c.won ? 0 : 1));
        EXPECT_EQ(Text(Ui().MissionStatusText), c.won ? "MISSION COMPLETE" : "MISSION FAILED");
        EXPECT_EQ(Ui().MissionWonBadge->ActiveSelf(), c.won);
        if (c.cancel) {
            EXPECT_EQ(Text(Ui().FinalMissionScoreText), "MISSION CANCELED");
        }
        // The flag is kept under the race id, which these rounds share. Once the first success has
        // set it to 1, the later failures and the cancel must leave it there.
        EXPECT_EQ(Int("7001"), Int("TOTAL WIN") > 0 ? 1 : 0) << "the won flag";
        Continue();
        EXPECT_FALSE(Ui().MissionWonBadge->ActiveSelf()) << "gone before a busted panel can reuse the result panel";
        point.gameObject().SetActive(false);
    }
}

TEST_F(Mission, DoublingAFailedMissionPaysItsEighthOnceMore) {
    engine::AdsSettings settings;
    // No delay before loading and an ad of one second keep the waits below short.
    settings.local.loadDelaySeconds = 0;
    settings.local.rewardedSeconds = 1;
    game.Engine().AddSystem(std::make_unique<engine::AdsService>(game.Engine(), settings));
    AdSupport::instance->InitAds();
    // Loading need not be done within a single frame, so up to 100 rounds each wait 2 ms and step
    // the game, ending as soon as the ad is ready. If it never loads, the press of the double
    // button below fails the test.
    for (int i = 0; i < 100 && !(AdSupport::instance->rewardedAd && AdSupport::instance->rewardedAd->IsLoaded()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game.Step();
    }
    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 2);
    Run(point);
    point.LeftTime = 95 - 1.0f / 60.0f; // five seconds over the target
    point.NextCheckpoint();
    game.Step();
    ASSERT_EQ(Text(Ui().FinalRewardText), "+62");
    const int coins = Int("TOTAL COIN");
    ASSERT_TRUE(game.Press("DoubleCoinButtonUi"));
    // The ad runs for one second; its close button is pressed only after that.
    game.StepSeconds(1.2f);
    ASSERT_TRUE(game.Press("HouseAdClose"));
    game.Step();
    // Doubling adds the amount just paid, 62, and not the full reward of 500.
    EXPECT_EQ(Int("TOTAL COIN"), coins + 62);
    EXPECT_FALSE(Ui().DoubleCoinButtonUi->ActiveSelf());
    EXPECT_EQ(Ui().LastEarnedReward, 0) << "nothing left to double";
}

TEST_F(Mission, RaceMusicLoopsFromTheStartUntilTheResultIsContinued) {
    engine::AudioSource& music = *Ui().GameMinVolumeAudioSources;
    ASSERT_GE(Ui().RaceMusic.size(), 3u);
    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 2);
    // Run is not used because the music is checked between its steps. The car crosses checkpoint 0
    // during the 4.1 seconds further down, so one NextCheckpoint then ends the race.
    point.PrepareToRace();
    EXPECT_FALSE(music.IsPlaying()) << "silent on the ready panel";
    Ui().RaceReadyButton();
    game.Step();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.Loop()) << "a race outlasts a track";
    // The test accepts whichever track of the list was started.
    EXPECT_NE(std::find(Ui().RaceMusic.begin(), Ui().RaceMusic.end(), music.Clip()), Ui().RaceMusic.end());
    game.StepSeconds(4.1f);
    point.NextCheckpoint();
    EXPECT_TRUE(music.IsPlaying()) << "on under the result panel";
    Continue();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(Mission, TheLevelRisesAtMostTwoStepsAlongTheCurve) {
    // Limits are 1250 times the level squared: level 2 begins at 1250 x 4 = 5000, level 3 at 1250
    // x 9 = 11250. Reaching a limit exactly already counts, as 1250 does for level 1. From level
    // 0, 6000 XP rises two levels in one call, but the bar returned with it has the limits of the
    // first step, 1250 to 5000.
    struct Case {
        int level;
        float xp;
        LevelBar bar;
    } cases[] = {
        {0, 0, {0, 0, 1250}},          {0, 1249, {0, 0, 1250}},       {0, 1250, {1, 1250, 5000}},
        {1, 5400, {2, 5000, 11250}},   {0, 6000, {2, 1250, 5000}},    {4, 31250, {5, 31250, 45000}},
        {3, 12000, {3, 11250, 20000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.xp));
        const LevelBar bar = LevelUp(c.level, c.xp);
        EXPECT_EQ(bar.level, c.bar.level);
        EXPECT_FLOAT_EQ(bar.minXp, c.bar.minXp);
        EXPECT_FLOAT_EQ(bar.maxXp, c.bar.maxXp);
    }
}

TEST_F(Mission, AResultMovesTheLevelAndFillsTheBar) {
    engine::PlayerPrefs::SetInt("LEVEL", 1);
    // 100 short of level 2: the reward of 500 brings 5400, which crosses 5000. The slider holds
    // the XP itself between the level's two limits, not a share of them.
    engine::PlayerPrefs::SetFloat("XP", 4900);
    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 2);
    Run(point);
    point.NextCheckpoint();
    EXPECT_EQ(Int("LEVEL"), 2);
    EXPECT_EQ(Text(Ui().LevelText), "2");
    EXPECT_FLOAT_EQ(Ui().LevelSlider->minValue, 5000);
    EXPECT_FLOAT_EQ(Ui().LevelSlider->maxValue, 11250);
    EXPECT_FLOAT_EQ(Ui().LevelSlider->Value(), 5400);
}

TEST_F(Mission, ThePointReopensSixSecondsAfterContinuing) {
    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 2);
    Run(point);
    point.NextCheckpoint();
    EXPECT_TRUE(Car().GetComponent<engine::VehicleController>()->handbrakeInput == 1.0f) << "held after the finish";
    EXPECT_FALSE(Ui().ControllerPanel->ActiveSelf()) << "no driving controls on the result";
    Continue();
    EXPECT_TRUE(Ui().ControllerPanel->ActiveSelf());
    EXPECT_FALSE(Control().CurrentRacePoint);
    EXPECT_FALSE(Control().OnRace);
    // 5.9 and then 0.2 more stand on both sides of the six seconds, counted from Continue and not
    // from the finish. RaceAccept stays true meanwhile, and its fall is what opens the point.
    game.StepSeconds(5.9f);
    EXPECT_TRUE(point.RaceAccept);
    game.StepSeconds(0.2f);
    EXPECT_FALSE(point.RaceAccept);
}

TEST_F(Mission, ALentVehicleIsGivenBackAfterTheMission) {
    const int own = Int("SELECTED CAR");
    // The mission overwrites the selected car with the lent one, so the player's own number is
    // kept under a second key. It is set here so that there is a known car to return to.
    engine::PlayerPrefs::SetInt("REAL SELECTED CAR", own);
    struct Case {
        Mode mode;
        int lent;
    } cases[] = {{Mode::Truck, 37}, {Mode::Limousine, 36}, {Mode::MotorcycleTransport, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(RacePoint::ModeName(c.mode));
        RacePoint& point = MakePoint(c.mode, 500, 90, 2);
        Run(point);
        EXPECT_EQ(Int("SELECTED CAR"), c.lent);
        // Cancelling shows that the vehicle goes back without the mission being won.
        Ui().CancelMission = true;
        game.Step();
        Continue();
        EXPECT_EQ(Int("SELECTED CAR"), own);
        point.gameObject().SetActive(false);
    }
}

TEST_F(Mission, ModesWithoutTextsKeepThemEmptyAndTheDriftModesShareATitle) {
    for (Mode mode : {Mode::MotorcycleStunt, Mode::CopHelicopter, Mode::Drift, Mode::DriftFree}) {
        SCOPED_TRACE(RacePoint::ModeName(mode));
        RacePoint& point = MakePoint(mode, 500, 90);
        // Called directly, so the texts are filled in without preparing a mission or moving the
        // car.
        point.EnterDescription();
        const bool texts = mode == Mode::Drift || mode == Mode::DriftFree;
        EXPECT_EQ(point.RaceModeString, texts ? "DRIFT KING" : "");
        EXPECT_EQ(point.RaceDescription.empty(), !texts);
        point.gameObject().SetActive(false);
    }
    // The two drift modes share the title, so their description words have to tell them apart.
    EXPECT_STRNE(RacePoint::DescriptionWord(Mode::Drift), RacePoint::DescriptionWord(Mode::DriftFree));
}

// A stunt or a police-helicopter run keeps no score of its own: its result shows none, rather
// than the line of the mission before it.
TEST_F(Mission, AModeWithoutARuleShowsNoScoreLineOfTheMissionBefore) {
    RacePoint& sprint = MakePoint(Mode::Sprint, 500, 90, 2);
    Run(sprint);
    sprint.NextCheckpoint();
    // There has to be a line left over from the sprint, or the empty text expected below would
    // prove nothing.
    ASSERT_FALSE(Text(Ui().FinalMissionScoreText).empty());
    Continue();
    sprint.gameObject().SetActive(false);
    for (Mode mode : {Mode::MotorcycleStunt, Mode::CopHelicopter}) {
        SCOPED_TRACE(RacePoint::ModeName(mode));
        RacePoint& point = MakePoint(mode, 500, 90, 2);
        Run(point);
        point.NextCheckpoint();
        ASSERT_TRUE(point.FinishRace);
        EXPECT_EQ(Text(Ui().FinalMissionScoreText), "");
        Continue();
        point.gameObject().SetActive(false);
    }
}

TEST_F(Mission, TheRouteLooksOneCheckpointAheadWhileTheArrowShowsTheNextAndTheFinishClosesBoth) {
    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 4);
    Run(point); // the first checkpoint is behind the car: checkpoint 1 is next
    NavigationDebugger& route = *NavigationDebugger::instance;
    engine::GameObject& arrow = *Control().ArrowNavigator;
    auto aimsAt = [&](int checkpoint) {
        const engine::Vec3 to = point.CheckPoints[checkpoint]->transform().Position() - arrow.transform().Position();
        const engine::Vec3 ahead = arrow.transform().Forward();
        // Only the heading on the ground is compared, since the arrow and the checkpoints differ
        // in height. 0.9999 allows less than one degree of error.
        return glm::dot(glm::normalize(glm::vec2(ahead.x, ahead.z)), glm::normalize(glm::vec2(to.x, to.z))) > 0.9999f;
    };
    // The route aims one past the next checkpoint and stops at the last one, index 3: next 1 gives
    // 2, next 2 gives 3, and next 3 stays at 3.
    struct Step {
        int next;        // the checkpoint the arrow shows
        int routeTarget; // the route's
    } steps[] = {{1, 2}, {2, 3}, {3, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.next);
        // Run already leaves checkpoint 1 as the next, so the first round passes none.
        if (s.next > 1) point.NextCheckpoint();
        game.Step();
        ASSERT_EQ(point.CurrentCheckPoint, s.next);
        EXPECT_TRUE(route.gameObject().ActiveSelf());
        EXPECT_EQ(route.MissionTarget.get(), point.CheckPoints[s.routeTarget].get());
        EXPECT_TRUE(arrow.ActiveInHierarchy());
        EXPECT_TRUE(aimsAt(s.next)) << "the mission aims the arrow, not the route";
    }
    // This passes checkpoint 3, the last of the four, and so ends the race.
    point.NextCheckpoint();
    ASSERT_TRUE(point.FinishRace);
    EXPECT_FALSE(route.gameObject().ActiveSelf());
    EXPECT_FALSE(arrow.ActiveSelf());
}

TEST_F(Mission, TheCityCameraSwoopsRoundTheCarWhilePreparedAndOrbitsTheResultThenChasesAgain) {
    engine::Animator& shots = *Ui().GameCameraAnimator;
    engine::Transform& camera = Ui().GameCamera->transform();
    // How far round from behind the car the camera looks at it: 0 right behind, 180 in front.
    auto roundFromBehind = [&] {
        // Both directions are flattened to the ground and normalized, so the camera's height does
        // not count. The angle has no meaning with the camera straight above the car, where the
        // flat vector is zero.
        const engine::Vec3 back = -Car().transform().Forward(), to = camera.Position() - Car().transform().Position();
        return glm::degrees(std::acos(glm::dot(glm::normalize(glm::vec2(back.x, back.z)), glm::normalize(glm::vec2(to.x, to.z)))));
    };
    ASSERT_EQ(shots.CurrentState(), "Chase");
    EXPECT_LT(roundFromBehind(), 20.0f);

    RacePoint& point = MakePoint(Mode::Sprint, 500, 90, 3);
    point.PrepareToRace();
    // The swoop needs time to leave the place behind the car; right after preparing, the angle
    // would still be small.
    game.StepSeconds(1.0f);
    EXPECT_EQ(shots.CurrentState(), "RaceStart");
    EXPECT_GT(roundFromBehind(), 60.0f) << "swept round to the car's side";
    Ui().RaceReadyButton();
    game.StepSeconds(2.0f);
    EXPECT_EQ(shots.CurrentState(), "Chase");
    EXPECT_LT(roundFromBehind(), 20.0f) << "back behind the car for the countdown";

    // Together with the two seconds above this makes 4.5, more than Run allows for the countdown,
    // so the finish comes in a running race.
    game.StepSeconds(2.5f);
    point.FinishedRace();
    game.StepSeconds(6.0f);
    EXPECT_EQ(shots.CurrentState(), "RaceFinish");
    // The car is held after a finish, so movement of more than 2 from here is the camera's own and
    // not a chase.
    const engine::Vec3 orbiting = camera.Position();
    game.StepSeconds(2.0f);
    EXPECT_GT(glm::distance(camera.Position(), orbiting), 2.0f) << "it orbits the car on its own";
    Continue();
    game.StepSeconds(2.5f);
    EXPECT_EQ(shots.CurrentState(), "Chase");
    EXPECT_LT(roundFromBehind(), 20.0f);
}

TEST_F(Mission, ReachingThePointChosenOnTheMapClosesTheRoute) {
    RacePoint& chosen = MakePoint(Mode::Drift, 500, 1000);
    RacePoint& other = MakePoint(Mode::Drift, 500, 1000, 0, false);
    NavigationDebugger& route = *NavigationDebugger::instance;
    route.NavigationOpen(other.gameObject());
    Ui().TempNavigationTarget = &other.gameObject();
    // At 30 km/h the car is reported in the volume without standing still, so only the route can
    // change and no mission is accepted.
    StayAt(chosen, 30, 0.1f);
    EXPECT_TRUE(route.gameObject().ActiveSelf()) << "another point than the one chosen";
    // The same events as before with only the chosen target changed, so the closing depends on
    // that match.
    Ui().TempNavigationTarget = &chosen.gameObject();
    StayAt(chosen, 30, 0.1f);
    EXPECT_FALSE(route.gameObject().ActiveSelf());
}
