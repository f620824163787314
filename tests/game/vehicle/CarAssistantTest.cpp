// The car assistant on the player's car, on the test ground and the real physics.
#include "DriveGround.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/garage/GarageController.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// The length of one step in seconds, so 50 steps make a second. The expected pushes, timers and
// lerps below are worked out with it.
constexpr float kDt = 0.02f;

class Assistant : public DriveGround {
protected:
    // The car high in the air: nothing but gravity, drag and the assistant moves it.
    void Fly(const Vec3& velocity) {
        // The identity rotation points the car along +z, so a z velocity is straight ahead. The
        // height leaves room for the longest flight here, the 230 steps or 4.6 s of the bend test.
        Body().transform().SetPositionAndRotation({0, 300, 0}, Quat(1, 0, 0, 0));
        Body().SetVelocity(velocity);
        Body().SetAngularVelocity(Vec3(0.0f));
        // Lets go of the pedals, so a test has to set its inputs after calling Fly, not before.
        Drive(0, 0);
    }
    Vec3 Velocity() { return Body().Velocity(); }
    float Along(const Vec3& axis) { return glm::dot(Velocity(), axis); }
    // An open chain, as a drift leaves it when the car stops sliding.
    void OpenChain(float score, int multiplier, float window) {
        assistant->DriftScore = score;
        assistant->DriftMultiplier = multiplier;
        assistant->DriftTimer = window;
        assistant->TempDriftScore = 0;
    }
};

} // namespace

TEST_F(Assistant, PullsTheHandbrakeOfAStandingCarOnlyWhileNoPedalIsPressed) {
    struct Case {
        float gas, brake;
        bool pulled;
    };
    for (Case c : {Case{0, 0, true}, Case{0.3f, 0, false}, Case{0, 0.3f, false}}) {
        SCOPED_TRACE(testing::Message() << "gas " << c.gas << " brake " << c.brake);
        Drive(c.gas, c.brake);
        // Guards the case itself: the handbrake is pulled for a standing car, so a car still
        // rolling from the case before would make the result meaningless.
        ASSERT_LT(car->Speed(), 1.0f);
        Steps(1);
        EXPECT_EQ(car->handbrakeInput, c.pulled ? 1.0f : 0.0f);
        Drive(0, 0);
        Steps(30); // stand again
    }
    Fly({0, 0, 10});
    Steps(1);
    EXPECT_EQ(car->handbrakeInput, 0.0f) << "a moving car is left alone";
}

TEST_F(Assistant, BendPushesEveryStepOfASteadyTurnExceptOneResetStepEveryTwoSeconds) {
    Fly({0, 0, 20});
    car->steerInput = 1.0f;
    std::vector<int> resets;
    // The test keeps its own copy of the divisor. It starts at 1000 and moves 4 % (2 * 0.02) of
    // the way to BendForce in each step: with a BendForce of 300 the first step gives 972. A
    // smaller divisor means a stronger push, so the help builds up during a turn.
    float expectedDivisor = 1000.0f;
    for (int step = 0; step < 230; ++step) {
        // The sideways speed is taken before the step, so that the difference afterwards is what
        // this one step added.
        float lateral = Along(kRight);
        Steps(1);
        float push = Along(kRight) - lateral;
        if (assistant->BendHelperTimer == 0.0f) {
            resets.push_back(step);
            EXPECT_EQ(assistant->BendForceCurrentValue, 1000.0f);
            // Without a push only drag changes the sideways speed, dividing it by 1 + drag * 0.02.
            EXPECT_NEAR(push, lateral / (1 + Body().Drag() * kDt) - lateral, 2e-4f) << "only drag in the reset step " << step;
            expectedDivisor = 1000.0f;
            continue;
        }
        expectedDivisor = Mathf::Lerp(expectedDivisor, assistant->BendForce, 2 * kDt);
        ASSERT_NEAR(assistant->BendForceCurrentValue, expectedDivisor, 1e-2f) << step;
        // Speed × right / divisor × steer, then the step's drag on the whole velocity.
        float expected = (lateral + assistant->Speed / assistant->BendForceCurrentValue) / (1 + Body().Drag() * kDt) - lateral;
        ASSERT_NEAR(push, expected, 2e-4f) << step;
    }
    // 4.6 s has room for exactly two resets, near steps 99 and 199. The next would come near step
    // 299.
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_NEAR(resets[0], 99, 1);
    EXPECT_NEAR(resets[1] - resets[0], 100, 1) << "two seconds apart";

    // Holding the handbrake freezes the help; letting go of the wheel resets it.
    float divisor = assistant->BendForceCurrentValue, timer = assistant->BendHelperTimer;
    car->handbrakeInput = 1.0f;
    for (int i = 0; i < 5; ++i) {
        float lateral = Along(kRight);
        Steps(1);
        EXPECT_NEAR(Along(kRight), lateral / (1 + Body().Drag() * kDt), 2e-4f) << "no push";
    }
    EXPECT_EQ(assistant->BendForceCurrentValue, divisor);
    EXPECT_EQ(assistant->BendHelperTimer, timer);
    car->handbrakeInput = 0.0f;
    car->steerInput = 0.0f;
    Steps(1);
    EXPECT_EQ(assistant->BendForceCurrentValue, 1000.0f);
    EXPECT_EQ(assistant->BendHelperTimer, 0.0f);
}

TEST_F(Assistant, EngineTorqueGrowsWithSpeedUpToTheSpeedStatsCap) {
    struct Case {
        float stat, kmh, torque;
    };
    // Torque is speed squared / 34 + 200, capped at 800 + 300 * stat. At 150 km/h that is 861.8:
    // under the cap of 950 for stat 0.5, but cut to 860 for 0.2 and to 800 for 0. At 250 km/h even
    // stat 0.5 reaches its cap.
    const Case cases[] = {{0.5f, 0, 200}, {0.5f, 150, 150 * 150 / 34.0f + 200}, {0.2f, 150, 860}, {0.0f, 150, 800},
                          {0.5f, 250, 950}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stat " << c.stat << " at " << c.kmh);
        assistant->CarSpeedUpgrade = c.stat;
        // The standing case has to come first, as the car is still on the ground then. The others
        // are launched at their speed, with km/h divided by 3.6 to give m/s.
        if (c.kmh > 0) Fly({0, 0, c.kmh / 3.6f});
        Steps(1);
        EXPECT_NEAR(car->maxEngineTorque, c.torque, 0.05f);
    }
}

TEST_F(Assistant, NitroPushesTwoHundredthsOfAMetrePerSecondEachStepAlongTheDrivingDirection) {
    assistant->CarNitroUpgrade = 0.48f;
    // In the air and without speed, gravity acts across the forward axis and there is next to no
    // drag, so the change along it is the nitro's push.
    Fly({0, 0, 0});
    car->boostInput = 1.0f;
    float before = Along(kForward);
    Steps(1);
    EXPECT_EQ(car->Direction(), 1);
    EXPECT_NEAR(Along(kForward) - before, 0.02f, 1e-4f);

    // In reverse the push points backwards.
    car->boostInput = 0.0f;
    // Braking from a standstill puts the car in reverse. The boost is off for this step, so that
    // it doesn't push before the direction has changed.
    car->brakeInput = 1.0f;
    Steps(1);
    ASSERT_EQ(car->Direction(), -1);
    car->boostInput = 1.0f;
    before = Along(kForward);
    Steps(1);
    EXPECT_NEAR(Along(kForward) - before, -0.02f, 2e-4f);
}

TEST_F(Assistant, AChainOfFiveHundredPaysEightyThreeCoinsOneAndAHalfSecondsAfterTheDriftEnds) {
    PlayerPrefs::SetInt("TOTAL COIN", 1000);
    PlayerPrefs::SetFloat("XP", 50.0f);
    std::vector<int> popups;
    assistant->showEarnedCoins = [&](int coins) { popups.push_back(coins); };
    assistant->DriftTotalScore = 40.0f;
    // 500 points pay 500 / 6 = 83 whole coins and as much XP. The multiplier of 2 goes into the
    // mission total instead: 40 + 500 * 2 = 1040.
    OpenChain(500.0f, 2, 1.0f);
    int steps = 0;
    // Ends as soon as the balance changes. The limit of 200 steps, or 4 s, turns a payout that
    // never comes into a failed check rather than an endless loop.
    while (PlayerPrefs::GetInt("TOTAL COIN") == 1000 && steps < 200) {
        Steps(1);
        ++steps;
        ASSERT_FALSE(car->IsDrifting());
    }
    EXPECT_NEAR(steps * kDt, 1.5f, 0.045f);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), 1083);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("XP"), 133.0f);
    EXPECT_FLOAT_EQ(assistant->DriftTotalScore, 1040.0f) << "the multiplier counts for the mission total only";
    EXPECT_EQ(assistant->TempDriftScore, 1000);
    EXPECT_EQ(assistant->DriftScore, 0.0f);
    EXPECT_EQ(assistant->DriftMultiplier, 0);
    EXPECT_EQ(popups, std::vector<int>{83});
    ASSERT_TRUE(assistant->hud.totalCoinText);
    EXPECT_EQ(assistant->hud.totalCoinText->text, "1,083");
    EXPECT_EQ(assistant->hud.driftText->text, "0");
    EXPECT_EQ(assistant->hud.driftSlider->Value(), 0.0f);
    EXPECT_FALSE(assistant->hud.driftSliderPanel->ActiveSelf());

    // Another second without a drift must not pay the closed chain again.
    Steps(50);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), 1083) << "banked once";
}

TEST_F(Assistant, ADriftPaidNearTheCoinLimitStopsAtTheLimit) {
    // One below the largest int, so adding the 83 coins of a 500-point chain would overflow. The
    // balance has to stop at the maximum.
    PlayerPrefs::SetInt("TOTAL COIN", 2147483646);
    OpenChain(500.0f, 2, 0.01f);
    Steps(2);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), std::numeric_limits<int>::max()) << "no wrap into debt";
    EXPECT_EQ(assistant->hud.totalCoinText->text, "2,147,483,647");
}

TEST_F(Assistant, AChainUnderSixPointsIsBankedWithoutPay) {
    PlayerPrefs::SetInt("TOTAL COIN", 300);
    bool popup = false;
    assistant->showEarnedCoins = [&](int) { popup = true; };
    // 5.5 / 6 is less than one coin, so balance and popup stay untouched. The points are still cut
    // to 5, added to the mission total and cleared from the chain.
    OpenChain(5.5f, 1, 0.01f);
    Steps(2);
    EXPECT_EQ(assistant->TempDriftScore, 5);
    EXPECT_FLOAT_EQ(assistant->DriftTotalScore, 5.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), 300);
    EXPECT_FALSE(popup);
    EXPECT_EQ(assistant->DriftScore, 0.0f);
}

TEST_F(Assistant, ARealDriftScoresEachStepAndRaisesTheMultiplierAStepAtATime) {
    while (car->Speed() < 80.0f) {
        Drive(1, 0);
        Steps(1);
    }
    int drifting = 0;
    for (int i = 0; i < 75; ++i) {
        // No pedals, full steering and the handbrake: this throws the car into a drift. Score and
        // multiplier are read before the step, so that the checks can look at the growth of that
        // step alone.
        Drive(0, 0, 1, 1);
        float score = assistant->DriftScore;
        int multiplier = assistant->DriftMultiplier;
        Steps(1);
        if (!car->IsDrifting()) continue;
        ++drifting;
        // Time gives 0.02 * 88 = 1.76 points a step and speed gives a twentieth of its value, so a
        // step at 80 km/h is worth 5.76.
        ASSERT_NEAR(assistant->DriftScore - score, kDt * 88 + assistant->Speed / 20, 1e-3f);
        ASSERT_LE(assistant->DriftMultiplier - multiplier, 1);
        ASSERT_GE(assistant->DriftMultiplier, 1) << "the first step of a chain gives 1X";
        // The score a multiplier needs grows with the square: 2X takes more than 166 points, 3X
        // more than 664 and 4X more than 1494.
        ASSERT_GT(assistant->DriftScore, (assistant->DriftMultiplier - 1) * (assistant->DriftMultiplier - 1) * 166.0f);
        EXPECT_EQ(assistant->TempDriftScore, 0);
        EXPECT_EQ(assistant->DriftTimer, 1.0f);
        EXPECT_EQ(assistant->hud.driftXText->text, std::to_string(assistant->DriftMultiplier) + "X");
    }
    // Steps without a drift are skipped above, so this makes sure that the checks in the loop
    // really ran.
    EXPECT_GT(drifting, 20);
    EXPECT_TRUE(assistant->hud.driftSliderPanel->ActiveSelf());
}

TEST_F(Assistant, RightsTheCarAfterTwoSecondsOnItsRoofKeepingItsHeading) {
    for (float heading : {30.0f, 250.0f}) {
        SCOPED_TRACE(heading);
        // A roll of 180 degrees puts the car on its roof. One of the headings is above 180, so a
        // recovery that lost or mirrored the heading would show.
        Body().transform().SetPositionAndRotation({0, 1.2f, 0}, EulerToQuat({0, heading, 180}));
        Body().SetVelocity(Vec3(0.0f));
        Body().SetAngularVelocity(Vec3(0.0f));
        int tilted = 0;
        while (Body().transform().Up().y < 0.9f && tilted < 300) {
            Steps(1);
            ++tilted;
        }
        // The timer has to go beyond 2 s, which takes 101 steps of 0.02 s, or 2.02 s. The
        // tolerance allows about two steps either way.
        EXPECT_NEAR(tilted * kDt, 2.02f, 0.045f) << "righted after just over 2 s";
        EXPECT_EQ(assistant->CrashTimer, 0.0f);
        EXPECT_GT(Body().transform().Up().y, 0.999f);
        // DeltaAngle takes the short way round the circle, so an angle just across 0 or 360
        // doesn't count as a large error.
        EXPECT_NEAR(Mathf::DeltaAngle(Body().transform().EulerAngles().y, heading), 0.0f, 0.5f);
        Vec3 v = Body().Velocity();
        Vec3 forward = Body().transform().Forward();
        EXPECT_NEAR(glm::dot(Vec3(v.x, 0, v.z), forward), 1.0f, 0.1f) << "1 m/s forward";
        Steps(100);
    }

    // Back on its wheels earlier, the timer starts afresh.
    Body().transform().SetPositionAndRotation({0, 1.2f, 0}, EulerToQuat({0, 0, 180}));
    // One second on the roof is too short for the recovery, so the timer is still running when the
    // car is put back on its wheels.
    Steps(50);
    EXPECT_GT(assistant->CrashTimer, 0.9f);
    Body().transform().SetPositionAndRotation({0, 0.3f, 0}, Quat(1, 0, 0, 0));
    Steps(1);
    EXPECT_EQ(assistant->CrashTimer, 0.0f);
}

TEST_F(Assistant, TuningRefreshFollowsTheGarageAndItsUpgradeLevels) {
    assistant->SetStats({0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    assistant->TuningRefresh();
    EXPECT_EQ(assistant->CarSpeedUpgrade, 0.5f) << "no garage: the factors stay";

    PlayerPrefs::SetInt("FIRST OPEN 1", 1);
    PlayerPrefs::SetInt("REAL SELECTED CAR", 7);
    PlayerPrefs::SetInt("CAR SPEED LEVEL7", 2);
    PlayerPrefs::SetInt("CAR ECU LEVEL7", 4);
    // A level of 4 for this car would give 0.46 if it were read by mistake, where 0.38 is expected
    // below.
    PlayerPrefs::SetInt("CAR SPEED LEVEL1", 4); // another car's
    GameObject* object = GameObject::Create("GarageController");
    auto* garage = object->AddComponent<GarageController>();
    garage->CarName.assign(8, "car");
    garage->CarPrice.assign(8, 0);
    for (auto [list, stat] : {std::pair{&garage->CarSpeed, 0.3f}, {&garage->CarBrake, 0.4f}, {&garage->CarHandling, 0.5f},
                              {&garage->CarNitro, 0.6f}, {&garage->CarEcu, 0.7f}}) {
        // The lists hold zeros except at index 7, the selected car, so a value read for another
        // car would come out as 0.
        list->assign(8, 0.0f);
        (*list)[7] = stat;
    }
    garage->SelectedCarCode = 7;
    assistant->TuningRefresh();
    // An upgrade level adds 0.04: level 2 gives 0.08 here, and level 4 gives the 0.16 of the ECU.
    // Brake, handling and nitro have no level stored and keep the garage's figures.
    EXPECT_FLOAT_EQ(assistant->CarSpeedUpgrade, 0.3f + 0.08f);
    EXPECT_FLOAT_EQ(assistant->CarBrakeUpgrade, 0.4f);
    EXPECT_FLOAT_EQ(assistant->CarHandlingUpgrade, 0.5f);
    EXPECT_FLOAT_EQ(assistant->CarNitroUpgrade, 0.6f);
    EXPECT_FLOAT_EQ(assistant->CarEcuUpgrade, 0.7f + 0.16f);
    Steps(1);
    // The ratio follows the ECU factor: 0.86 * 4 + 2.5 = 5.94, against 4.5 for a factor of 0.5.
    EXPECT_FLOAT_EQ(car->finalDriveRatio, 0.86f * 4 + 2.5f);

    // The garage gone, the car keeps its tuning.
    Destroy(object);
    Steps(1);
    assistant->TuningRefresh();
    EXPECT_FLOAT_EQ(assistant->CarSpeedUpgrade, 0.3f + 0.08f);
    EXPECT_FLOAT_EQ(assistant->CarEcuUpgrade, 0.7f + 0.16f);
}

TEST_F(Assistant, EachStepSetsGripDragLightsRatioSteeringAndCamera) {
    auto& ground = *VehicleController::GroundFriction();
    Steps(1);
    EXPECT_FLOAT_EQ(ground[0].sidewaysStiffness, 1.52f);
    EXPECT_FLOAT_EQ(car->finalDriveRatio, 4.5f);
    EXPECT_FLOAT_EQ(assistant->BendForce, 300.0f);
    EXPECT_NEAR(car->highSpeedSteerAngle, 112.0f, 0.1f) << "standing";
    EXPECT_EQ(car->highSpeedSteerAngleAtSpeed, 200.0f);
    ChaseCamera* cam = assistant->ChaseCameraMain.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->height, assistant->car.cameraHeight);
    EXPECT_FLOAT_EQ(cam->maximumDistanceOffset, 200.0f);
    assistant->DriftMode = true;
    Steps(1);
    EXPECT_FLOAT_EQ(ground[0].sidewaysStiffness, 0.82f);
    assistant->DriftMode = false;

    // Brakes: drag from the brake stat and the brake lights.
    struct Case {
        float brake, handbrake, drag;
    };
    ASSERT_TRUE(assistant->car.tailLights);
    for (Case c : {Case{1, 0, 0.29f}, Case{0, 0, 0.04f}, Case{0, 1, 0.29f}}) {
        SCOPED_TRACE(testing::Message() << "brake " << c.brake << " handbrake " << c.handbrake);
        // The cases without the brake get a little gas. A standing car with no pedal pressed would
        // have its handbrake pulled by the assistant, and the rolling case would then show brake
        // drag and brake lights.
        Drive(c.brake > 0 ? 0.0f : 0.2f, c.brake, 0, c.handbrake);
        Steps(1);
        EXPECT_FLOAT_EQ(Body().Drag(), c.drag);
        bool braking = c.drag > 0.1f;
        EXPECT_EQ(assistant->car.tailLights->SharedMaterial(), braking ? assistant->car.lightBrake : assistant->car.lightNormal);
    }

    // At speed the lock narrows, the HUD panel shrinks and the camera settles on its numbers.
    Fly({0, 0, 150 / 3.6f});
    Steps(1);
    EXPECT_NEAR(car->highSpeedSteerAngle, 12.0f, 0.5f);
    for (int i = 0; i < 100; ++i) {
        // The car is launched again before each step, so drag and falling can't change its speed
        // during the 2 s in which the camera settles.
        Fly({0, 0, 220 / 3.6f});
        Steps(1);
    }
    EXPECT_NEAR(cam->rotationDamping, 10.0f, 0.5f);
    EXPECT_NEAR(cam->maximumTilt, 0.0f, 0.1f);
    EXPECT_NEAR(cam->distance, assistant->car.cameraDistance, 0.05f);
    ASSERT_TRUE(assistant->hud.gameUiPanel);
    // The panel shrinks by speed / 4400: at 220 km/h it is at 0.95 of its size. The z scale stays
    // at 1.
    float s = 1.0f - assistant->Speed / 4400.0f;
    EXPECT_NEAR(assistant->hud.gameUiPanel->transform().LocalScale().x, s, 0.003f);
    EXPECT_EQ(assistant->hud.gameUiPanel->transform().LocalScale().z, 1.0f);

    // Turning the sun rig with speed.
    GameObject* sun = GameObject::Create("CarSun");
    assistant->CarSunLight = sun;
    Fly({0, 0, 110 / 3.6f});
    Steps(1);
    EXPECT_NEAR(sun->transform().LocalEulerAngles().x, 5.0f, 0.05f);
}

TEST_F(Assistant, WhileDriftingTheLockWidensAndTheBendHelpIsHarder) {
    while (car->Speed() < 80.0f) {
        Drive(1, 0);
        Steps(1);
    }
    int drifting = 0;
    for (int i = 0; i < 60; ++i) {
        float lock = car->highSpeedSteerAngle;
        Drive(0, 0, 1, 1);
        Steps(1);
        if (!car->IsDrifting()) continue;
        ++drifting;
        // 155 instead of the 300 of a car that isn't drifting. As the speed is divided by this
        // value, the push gets stronger.
        ASSERT_FLOAT_EQ(assistant->BendForce, 0.5f * -50 + 180);
        // The lock moves 30 % (0.02 * 15) of the way to 50 in a step, so a lock of 12 becomes
        // 23.4. This is why the value before the step is kept.
        ASSERT_NEAR(car->highSpeedSteerAngle, Mathf::Lerp(lock, 50.0f, kDt * 15), 1e-3f);
        ASSERT_EQ(car->highSpeedSteerAngleAtSpeed, 200.0f);
    }
    EXPECT_GT(drifting, 20);
}

// Drift points follow game time, not frames: the same handbrake turn scores alike at 60 frames a
// second and at 30, where a score grown per frame would come to half.
TEST_F(Assistant, TheSameDriftScoresAlikeAtSixtyAndThirtyFramesASecond) {
    std::vector<float> scores;
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << frame << " s");
        // Loading the scene replaces the car, so both pointers must be fetched again before
        // anything uses them.
        engine.LoadSceneNow(2);
        car = VehicleController::Player();
        assistant = CarAssistant::instance.get();
        ASSERT_TRUE(car && assistant);
        Steps(25);
        for (float t = 0; car->Speed() < 80.0f; t += frame) {
            ASSERT_LT(t, 20.0f) << "up to 80 on the straight";
            Drive(1, 0);
            engine.Frame(frame);
        }
        // The turn lasts 1.5 s at either rate, 90 frames or 45. Rounding keeps a quotient just
        // under the whole number from losing a frame.
        for (int i = 0; i < static_cast<int>(std::lround(1.5f / frame)); ++i) {
            Drive(0, 0, 1, 1);
            engine.Frame(frame);
        }
        scores.push_back(assistant->DriftScore);
    }
    EXPECT_GT(scores[0], 100.0f) << "a second and a half of drifting";
    EXPECT_NEAR(scores[1], scores[0], 0.1f * scores[0]);
}
