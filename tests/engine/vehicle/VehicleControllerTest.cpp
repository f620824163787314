// The vehicle controller on the real physics: engine and gearbox, reverse, nitro, backfire,
// steering, the drifting flag and the rig operations.
#include "VehicleScene.h"

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/vehicle/DriveControls.h"

#include <SDL.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Wheel speed of the rev limiter in the top gear, as a road speed in km/h.
float LimiterSpeed(const VehicleController& c, float radius) {
    // The engine turns faster than the wheel by both ratios multiplied. With a maxRpm of 7000, a
    // last gear of 0.8, a final drive of 4.5 and a radius of 0.34, the wheel makes 1944 turns a
    // minute, which is 69.2 m/s or about 249 km/h.
    float wheelRpm = c.maxRpm / (c.gearRatios.back() * c.finalDriveRatio);
    return wheelRpm * 2.0f * 3.14159265f / 60.0f * radius * 3.6f;
}

} // namespace

TEST_F(VehicleScene, FullThrottleShiftsUpThroughEveryGearUntilTheRevLimiterHoldsTheSpeed) {
    car->maxEngineTorque = 950.0f;
    // A larger final drive lowers the speed at which the limiter cuts in, and the extra torque
    // gets the car there sooner, so top gear is reached within the 24 s.
    car->finalDriveRatio = 4.5f;
    std::vector<int> gears;
    float highestRpm = 0.0f;
    Pedals(1, 0);
    for (int i = 0; i < 1200; ++i) { // 24 s, some 1,300 m: still on the ground
        Steps(1);
        // Notes a gear only when it differs from the last one, so hunting between gears would show
        // up as 3, 2, 3 and fail the comparison.
        if (gears.empty() || gears.back() != car->Gear()) gears.push_back(car->Gear());
        highestRpm = std::max(highestRpm, car->EngineRpm());
    }
    EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "one gear at a time, none skipped, none dropped";
    // 0.34 is the wheel radius. The band is 3% of the computed speed, as slip and the limiter keep
    // the car from sitting on it exactly.
    EXPECT_NEAR(car->Speed(), LimiterSpeed(*car, 0.34f), 0.03f * LimiterSpeed(*car, 0.34f));
    EXPECT_LT(highestRpm, car->maxRpm * 1.06f) << "the limiter cuts the drive at its speed";
    EXPECT_EQ(car->Direction(), 1);

    // Coasting down, the box comes back down the gears.
    Pedals(0, 0.3f);
    // The step count bounds the wait at 60 s in case the car does not slow down; the speed is in
    // km/h.
    for (int i = 0; i < 3000 && car->Speed() > 20.0f; ++i) Steps(1);
    EXPECT_LE(car->Gear(), 2);
}

TEST_F(VehicleScene, BrakeAtAStandstillReversesAndGasAloneGoesForwardAgain) {
    // Gives the car 0.4 s to settle, so that the brake is pressed at a standstill.
    Steps(20);
    Pedals(0, 1);
    Steps(100);
    EXPECT_EQ(car->Direction(), -1);
    EXPECT_EQ(car->Gear(), -1);
    EXPECT_LT(car->ForwardSpeed(), -3.0f) << "the brake pedal drives backwards";
    // In reverse the pedals trade places: a full brake pedal reads as full throttle.
    EXPECT_NEAR(car->Throttle(), 1.0f, 1e-6f);

    // Gas while rolling backwards brakes first; once the car stands it drives forward.
    Pedals(1, 0);
    Steps(1);
    // The direction must not flip at once, since the car is still rolling backwards.
    EXPECT_EQ(car->Direction(), -1);
    float backwards = car->ForwardSpeed();
    Steps(10);
    // Speeds are negative here, so a greater value means slower backwards travel.
    EXPECT_GT(car->ForwardSpeed(), backwards) << "gas brakes a reversing car";
    Steps(150);
    EXPECT_EQ(car->Direction(), 1);
    EXPECT_GT(car->ForwardSpeed(), 3.0f);
}

// Any gas counts, not only a full pedal: the dosed touch pedal held in its middle gives 0.675.
TEST_F(VehicleScene, NitroBurnsWhileItsPedalIsDownTheCarIsUnderWayAndMoreThanFiveUnitsAreLeft) {
    struct Case {
        float boost, gas, supply;
        // Whether the nitro should burn in the step that follows.
        bool burns;
    };
    // The car stands at first: without gas it is not under way.
    const Case cases[] = {{1, 0, 50, false},     {1, 1, 50, true},      {0.8f, 0.675f, 50, true}, {1, 0.35f, 50, true},
                          {0.79f, 1, 50, false}, {1, 1, 5, false},      {1, 1, 5.5f, true}};
    // The cases sit close to each limit: a pedal at 0.8 counts and at 0.79 does not, 5.5 units
    // burn and 5 do not. The gas of 0.675 is halfway between 0.35 and 1. All the cases share one
    // car, so every input is set again each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boost " << c.boost << " gas " << c.gas << " supply " << c.supply);
        car->nitro = c.supply;
        car->boostInput = c.boost;
        car->gasInput = c.gas;
        car->handbrakeInput = 0;
        Steps(1);
        EXPECT_EQ(car->NitroBurning(), c.burns);
        // Not burning, it refills only with the nitro pedal up.
        float expected = c.burns ? c.supply - car->nitroBurnRate * 0.02f
                                 : c.supply + (c.boost < 0.8f ? car->nitroRefillRate * 0.02f : 0.0f);
        // At 12 units a second burnt and 2 refilled, one step takes 50 to 49.76 or to 50.04. With
        // the pedal down and nothing burning it stays at 50.
        EXPECT_NEAR(car->nitro, expected, 1e-4f);
    }

    // Rolling with the gas released it still burns.
    SpeedUpTo(40.0f);
    car->nitro = 50.0f;
    car->boostInput = 1.0f;
    Pedals(0, 0);
    Steps(1);
    EXPECT_TRUE(car->NitroBurning());
}

TEST_F(VehicleScene, NitroRaisesItsHookWhileBurningAndRefillsUpToAHundred) {
    std::vector<bool> calls;
    // The hook holds the local vector by reference, so it is only good while this test body runs.
    car->onNitro = [&](bool burning) { calls.push_back(burning); };
    car->nitro = 10.0f;
    car->boostInput = 1.0f;
    Pedals(1, 0);
    Steps(50); // 12 units a second: burnt down to 5 within half a second
    // The hook reports changes, not steps: at 0.24 units a step the supply falls from 10 to 5 in
    // about 21 steps, and the remaining steps add no calls.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(car->NitroBurning());
    Steps(100);
    EXPECT_EQ(calls.size(), 2u) << "an empty tank neither burns nor refills while the pedal is held";
    EXPECT_LE(car->nitro, 5.0f);

    car->boostInput = 0.0f;
    // From about 5 units the missing 95 take some 2375 steps at 0.04 each, so 3000 are enough to
    // reach the cap.
    Steps(3000); // refilling at 2 a second
    EXPECT_FLOAT_EQ(car->nitro, 100.0f);
    car->nitro = 122.0f; // a near miss may push it beyond
    Steps(10);
    // The cap stops the refill but does not cut back a supply already above it.
    EXPECT_FLOAT_EQ(car->nitro, 122.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(VehicleScene, LiftingTheThrottleAtHighRpmFiresABackfireForItsTime) {
    std::vector<bool> calls;
    car->onBackfire = [&](bool firing) { calls.push_back(firing); };
    car->maxEngineTorque = 700.0f;
    Pedals(1, 0);
    // Waits at most 10 s for the revs; the assertion after it tells a slow engine from a missing
    // backfire.
    for (int i = 0; i < 500 && car->EngineRpm() < 0.75f * car->maxRpm; ++i) Steps(1);
    ASSERT_GT(car->EngineRpm(), 0.75f * car->maxRpm);
    EXPECT_TRUE(calls.empty());
    Pedals(0, 0);
    Steps(1);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    EXPECT_TRUE(car->Backfiring());
    // The cast drops the fraction and the added step makes up for it: 0.25 s gives 12 + 1 steps,
    // or 0.26 s.
    Steps(static_cast<int>(car->backfireTime / 0.02f) + 1);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    // A lift near idle fires nothing.
    Steps(300);
    calls.clear();
    car->gasInput = 0.6f;
    Steps(1);
    // Makes sure the revs are low before the lift, otherwise the silence below would prove
    // nothing.
    ASSERT_LT(car->EngineRpm(), 0.7f * car->maxRpm);
    car->gasInput = 0.0f;
    Steps(5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(VehicleScene, SteeringLockNarrowsWithSpeedAndOnlyTheFrontWheelsSteer) {
    car->lowSpeedSteerAngle = 36.0f;
    car->highSpeedSteerAngle = 12.0f;
    car->highSpeedSteerAngleAtSpeed = 150.0f;
    Steps(10);
    // The tolerance allows for the little speed a settling car may have, as the lock shrinks with
    // speed.
    EXPECT_NEAR(car->SteerLock(), 36.0f, 0.2f);
    Pedals(0, 0, 0.5f);
    Steps(1);
    // Half the steering input gives half the lock: 0.5 of 36 degrees is 18.
    EXPECT_NEAR(car->wheels[0]->steerAngle, 18.0f, 0.2f);
    EXPECT_NEAR(car->wheels[1]->steerAngle, 18.0f, 0.2f);
    EXPECT_EQ(car->wheels[2]->steerAngle, 0.0f);
    EXPECT_EQ(car->wheels[3]->steerAngle, 0.0f);

    struct Case {
        float kmh, lock;
    };
    // The lock falls in a straight line up to 150 km/h and then stays: 75 km/h is halfway, so 36 -
    // 12 = 24 degrees, and 250 km/h still gives 12.
    for (Case c : {Case{75, 24}, Case{150, 12}, Case{250, 12}}) {
        SCOPED_TRACE(c.kmh);
        // No step is taken before the check, so the lock has to come from the body's present
        // velocity.
        Body().SetVelocity(Body().transform().Forward() * (c.kmh / 3.6f));
        EXPECT_NEAR(car->SteerLock(), c.lock, 0.01f);
    }
}

TEST_F(VehicleScene, TheDriftingFlagAndVelocityAngleFollowTheSlide) {
    struct Case {
        float kmh, angle; // velocity, degrees to the right of the heading
        bool drifting;
    };
    // A wide angle to either side counts as drifting; a small angle at speed does not, nor does a
    // wide one at 10 km/h.
    const Case cases[] = {{60, 30, true}, {60, -30, true}, {100, 3, false}, {10, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h at " << c.angle << " degrees");
        // Read again for each case, since the slide before may have turned the car.
        Quat heading = Body().transform().Rotation();
        // Read from the right: forward is first swung by the angle about the up axis, then turned
        // by the heading into world space. At 60 km/h and 30 degrees that is 14.4 m/s ahead and
        // 8.3 m/s to the right.
        Vec3 velocity = heading * (AngleAxis(c.angle, kUp) * kForward) * (c.kmh / 3.6f);
        Body().SetVelocity(velocity);
        Body().SetAngularVelocity(Vec3(0.0f));
        EXPECT_NEAR(car->VelocityAngle(), c.angle, 0.01f) << "positive when moving to the right of the heading";
        Steps(2); // the flag reads the tyres of the last physics step
        EXPECT_EQ(car->IsDrifting(), c.drifting);
        // Stops the car and gives it 0.6 s to calm down, so one slide does not carry over into the
        // next case.
        Body().SetVelocity(Vec3(0.0f));
        Steps(30);
    }
    // Moving straight sideways would be 90 degrees, but at 0.5 m/s the angle reads as zero.
    Body().SetVelocity(Body().transform().Right() * 0.5f);
    EXPECT_EQ(car->VelocityAngle(), 0.0f) << "at walking pace the angle means nothing";
}

TEST_F(VehicleScene, CounterSteerTurnsTheFrontWheelsTowardWhereTheCarGoes) {
    car->counterSteer = 0.6f;
    // The car travels 10 degrees to the right of its heading with no steering input, so any turn
    // of the wheels comes from the counter-steering.
    Body().SetVelocity(Body().transform().Rotation() * (AngleAxis(10.0f, kUp) * kForward) * 15.0f);
    Pedals(0, 0, 0.0f);
    Steps(1);
    EXPECT_GT(car->wheels[0]->steerAngle, 3.0f);
    // The help stays within the same lock that limits the driver.
    EXPECT_LE(car->wheels[0]->steerAngle, car->SteerLock());
}

TEST_F(VehicleScene, WheelMountsFollowTheWheelsAndTheGamesThreeOperationsWork) {
    Pedals(0.5f, 0, 0.6f);
    Steps(60);
    car->wheels[0]->camberAngle = 8.0f;
    // No step runs between the camber change and the comparison, so this call alone has to bring
    // the mounts to the wheels.
    car->AlignWheels();
    for (size_t i = 0; i < 4; ++i) {
        Vec3 p;
        Quat q;
        car->wheels[i]->GetWorldPose(p, q);
        EXPECT_NEAR(glm::length(car->wheelMounts[i]->transform().Position() - p), 0.0f, 1e-4f) << i;
        EXPECT_LT(AngleBetween(car->wheelMounts[i]->transform().Rotation(), q), 0.05f) << i;
    }

    car->ResizeChassis({1.1f, 1.2f, 1.3f});
    EXPECT_EQ(car->chassis->transform().LocalScale(), Vec3(1.1f, 1.2f, 1.3f));

    struct Case {
        bool onCentreLine;
        Vec3 expected;
    };
    // With the wheel at x = -0.8, a local offset of +0.8 puts the effect at x = 0, on the car's
    // centre line; without the flag it sits at the wheel.
    for (Case c : {Case{true, {0.8f, 0, 0}}, Case{false, {0, 0, 0}}}) {
        car->RecentreWheelEffects(0, c.onCentreLine); // the front-left wheel sits at x = -0.8
        for (Transform* effect : car->wheels[0]->transform().Children())
            EXPECT_LT(glm::length(effect->LocalPosition() - c.expected), 1e-5f) << effect->gameObject().Name();
    }
}

TEST_F(VehicleScene, SlidingTyresLaySkidMarksAndSmokeUnlessTheCarLaysNone) {
    SpeedUpTo(70);
    Pedals(0, 0, 0, 1); // the handbrake locks the rear wheels
    Steps(40);
    // Index 2 is the rear left wheel, one of the two that the handbrake locks.
    auto* marks = car->wheels[2]->GetComponentInChildren<SkidMarks>();
    auto* smoke = car->wheels[2]->GetComponentInChildren<TyreSmoke>();
    ASSERT_NE(marks->CurrentMark(), nullptr);
    EXPECT_GT(marks->CurrentMark()->PositionCount(), 10);
    EXPECT_GT(smoke->Emitter()->emissionRate, 0.0f);
    // The car moves towards +z, so the first point of a fixed mark must lie behind it. A mark that
    // moved along with the car would fail here.
    float z0 = marks->CurrentMark()->GetPosition(0).z;
    EXPECT_LT(z0, Body().transform().Position().z) << "a mark stays where it was laid";
    EXPECT_EQ(car->wheels[0]->GetComponentInChildren<SkidMarks>()->CurrentMark(), nullptr) << "the rolling front wheels lay none";

    // Rolling again: the mark ends and the smoke stops.
    Pedals(0.3f, 0);
    Steps(40);
    // CurrentMark is the one still being drawn; it goes back to null when the slide ends.
    EXPECT_EQ(marks->CurrentMark(), nullptr);
    EXPECT_EQ(smoke->Emitter()->emissionRate, 0.0f);

    car->laySkidMarks = false;
    // The same slide as before, so the missing mark is due to the switch and not to gentler
    // driving.
    SpeedUpTo(70);
    Pedals(0, 0, 0, 1);
    Steps(40);
    EXPECT_EQ(marks->CurrentMark(), nullptr);
}

// The longest step between two points of any mark the wheels laid.
static float LongestMarkStep(const VehicleController& car) {
    // Compares neighbours within one mark only, so the gap between two separate marks does not
    // count. Marks with fewer than two points add nothing, and without marks the result is 0.
    float longest = 0.0f;
    for (const auto& wheel : car.wheels)
        for (const auto& mark : wheel->GetComponentInChildren<SkidMarks>()->Marks())
            for (int i = 1; i < mark->PositionCount(); ++i)
                longest = std::max(longest, glm::length(mark->GetPosition(i) - mark->GetPosition(i - 1)));
    return longest;
}

// Adds up the points of both finished and current marks on all the wheels; 0 means that nothing
// was laid.
static int MarkPoints(const VehicleController& car) {
    int points = 0;
    for (const auto& wheel : car.wheels)
        for (const auto& mark : wheel->GetComponentInChildren<SkidMarks>()->Marks()) points += mark->PositionCount();
    return points;
}

// A car put elsewhere while sliding starts new marks instead of a strip across the gap.
TEST_F(VehicleScene, ACarMovedWhileSlidingStartsNewMarks) {
    SpeedUpTo(70);
    Pedals(0, 0, 0, 1);
    Steps(10);
    // There must be marks before the move, or there would be no old strip to stretch across the
    // gap.
    ASSERT_GT(MarkPoints(*car), 4);
    car->transform().SetPosition(car->transform().Position() + Vec3(40, 0, 0)); // keeping its speed
    Steps(10);
    auto* marks = car->wheels[2]->GetComponentInChildren<SkidMarks>();
    ASSERT_NE(marks->CurrentMark(), nullptr) << "still sliding after the move";
    // The slide began near x = 0 and the car was moved 40 to the side, so a first point beyond 30
    // cannot belong to the old mark.
    EXPECT_GT(marks->CurrentMark()->GetPosition(0).x, 30.0f) << "the new mark begins where the car is now";
    // Covers the old marks too: none of them may have gained a point on the far side of the jump.
    EXPECT_LE(LongestMarkStep(*car), marks->maxGap);
}

// A car on its side drags its wheels along a wall: no marks go on the wall.
TEST_F(VehicleScene, WheelsAgainstAWallLayNoMarks) {
    car->transform().SetPositionAndRotation({0, 0.9f, 0}, AngleAxis(90.0f, kForward));
    // The car's own downward direction in world space. After the roll it points along x, and the
    // wall goes on that side.
    const Vec3 down = -car->transform().Up();
    ASSERT_NEAR(std::fabs(down.x), 1.0f, 1e-4f) << "lying on its side, the wheels point across";
    GameObject* wall = GameObject::Create("Wall");
    // The box is 2 wide, so its near face stands 1.05 - 1 = 0.05 from x = 0. It reaches from the
    // ground up to 3 and runs along the direction of travel.
    wall->transform().SetPosition(down * 1.05f + Vec3(0, 1.5f, 0));
    wall->AddComponent<BoxCollider>()->SetSize({2, 3, 200});
    Body().SetVelocity(kForward * 15.0f);
    Pedals(0, 1);
    int touching = 0;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        WheelHit hit;
        // Counts a wheel in a step only if it touches something whose normal points mostly along
        // x, which is the wall and not the ground. Four wheels over 20 steps give 80 at most.
        for (const auto& wheel : car->wheels) touching += wheel->GetGroundHit(hit) && std::fabs(hit.normal.x) > 0.9f ? 1 : 0;
    }
    // Without enough contact the zero below would hold for the wrong reason.
    ASSERT_GT(touching, 8) << "the wheels ran along the wall";
    EXPECT_EQ(MarkPoints(*car), 0);
}

// Adds the input system to the scene and plays keys by handing it SDL events directly, with no
// window involved.
class VehicleSceneWithInput : public VehicleScene {
protected:
    Input* input = engine.AddSystem(std::make_unique<Input>());
    // The helper shares its name with the enum. Key::D still finds the enum, because lookup in
    // front of :: skips functions.
    void Key(Key key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Casts the key straight to a scancode, so the enum's values have to match SDL's.
        e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
        input->HandleEvent(e);
    }
};

TEST_F(VehicleSceneWithInput, ThePlayersCarReadsTheKeysAndSteersAtItsSensitivity) {
    for (float sensitivity : {3.0f, 7.0f, 15.0f}) {
        SCOPED_TRACE(sensitivity);
        car->steeringSensitivity = sensitivity;
        // Each round starts from the centre, as the expected values below assume.
        car->steerInput = 0.0f;
        Key(Key::D, true);
        Steps(1);
        // Each step covers a share of the way to full lock, the step time multiplied by the
        // sensitivity: at 3 that is 0.06.
        EXPECT_NEAR(car->steerInput, 0.02f * sensitivity, 1e-4f);
        Steps(1);
        // The second step takes the same share of what is left: 0.06 + 0.94 * 0.06 = 0.1164 at a
        // sensitivity of 3, and 0.3 + 0.7 * 0.3 = 0.51 at 15.
        EXPECT_NEAR(car->steerInput, 0.02f * sensitivity + (1 - 0.02f * sensitivity) * 0.02f * sensitivity, 1e-4f);
        Key(Key::D, false);
        Steps(200);
        EXPECT_NEAR(car->steerInput, 0.0f, 1e-3f);
    }
    Key(Key::W, true);
    Key(Key::Space, true);
    Steps(1);
    // Unlike the steering, the pedals jump to their full value in one step.
    EXPECT_EQ(car->gasInput, 1.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    Key(Key::W, false);
    Key(Key::Space, false);
    Key(Key::DownArrow, true);
    Steps(1);
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_EQ(car->brakeInput, 1.0f);
    EXPECT_EQ(car->handbrakeInput, 0.0f);
    Key(Key::DownArrow, false);

    // Nitro follows Left Shift going down and up; in between others may set the pedal.
    Key(Key::LeftShift, true);
    Steps(1);
    EXPECT_EQ(car->boostInput, 1.0f);
    // Shift is still held here. The value set by code must survive the next step, which it would
    // not if the key were applied on every step.
    car->boostInput = 0.5f;
    Steps(1);
    EXPECT_EQ(car->boostInput, 0.5f);
    Key(Key::LeftShift, false);
    Steps(1);
    EXPECT_EQ(car->boostInput, 0.0f);

    // A car driven by code ignores the keys.
    car->playerControlled = false;
    car->gasInput = 0.25f;
    // The brake must stay at 0 and the gas set by code must stay as it is.
    Key(Key::S, true);
    Steps(1);
    EXPECT_EQ(car->gasInput, 0.25f);
    EXPECT_EQ(car->brakeInput, 0.0f);
}

TEST_F(VehicleScene, GroundFrictionIsThePhysicsWorldsTableAndThePlayerIsTheFirstPlayerCar) {
    ASSERT_NE(VehicleController::GroundFriction(), nullptr);
    // Compares addresses: it has to be the world's own table and not a copy with equal contents.
    EXPECT_EQ(VehicleController::GroundFriction(), &world->GroundMaterials());
    EXPECT_EQ(VehicleController::Player(), car);
    VehicleController* other = BuildCar({10, 0.02f, 0});
    // Takes the second car out of the running, so that with the first one inactive no player is
    // left.
    other->playerControlled = false;
    EXPECT_EQ(VehicleController::Player(), car);
    car->gameObject().SetActive(false);
    EXPECT_EQ(VehicleController::Player(), nullptr);
}
