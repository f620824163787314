// How the mid car (every stat 0.5) feels, driven by script on the real physics: acceleration,
// top speed and braking on the test ground's straight, a handbrake turn, and steering at every
// speed on flat ground without rolling over.
#include "DriveGround.h"

#include "engine/physics/BoxCollider.h"
#include "game/vehicle/CarStats.h"
#include "game/vehicle/PlayerCar.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

} // namespace

TEST_F(DriveGround, FullGasForTenSecondsThenFullBrakeMeetsTheFeelFigures) {
    // The -1 marks that 100 km/h hasn't been reached. If it never is, the value stays negative and
    // fails the lower limit of 4 s below.
    float toHundred = -1.0f, time = 0.0f;
    for (int i = 0; i < 500; ++i) {
        Drive(1, 0);
        Steps(1);
        time += kDt;
        if (toHundred < 0 && car->Speed() >= 100.0f) toHundred = time;
        ASSERT_LT(std::fabs(Body().transform().Position().x), 5.0f) << "on the straight, at " << time << " s";
    }
    float atTenSeconds = car->Speed();
    Vec3 from(0.0f);
    bool underHundred = false;
    int braking = 0;
    for (; braking < 1000 && car->Speed() > 0.5f; ++braking) {
        Drive(0, 1);
        Steps(1);
        // The distance is measured from the first step at or below 100 km/h, not from where
        // braking begins, as the car is much faster than that after ten seconds.
        if (!underHundred && car->Speed() <= 100.0f) {
            underHundred = true;
            from = Body().transform().Position();
        }
    }
    float stopping = glm::length(Body().transform().Position() - from);
    // The braking time printed here runs from the first press of the brake, so it covers more than
    // the distance from 100 to 0.
    std::printf("feel: 0-100 km/h %.2f s; %.0f km/h after 10 s; 100-0 km/h %.1f m; stopped %.2f s after braking\n",
                toHundred, atTenSeconds, stopping, braking * kDt);
    RecordProperty("zeroToHundredSeconds", std::to_string(toHundred));
    RecordProperty("hundredToZeroMetres", std::to_string(stopping));
    EXPECT_GE(toHundred, 4.0f);
    EXPECT_LE(toHundred, 7.0f);
    EXPECT_GT(atTenSeconds, 150.0f);
    // Without this the starting point would still be the origin, and the stopping distance would
    // mean nothing.
    ASSERT_TRUE(underHundred);
    EXPECT_LT(stopping, 45.0f);
    EXPECT_LT(car->Speed(), 0.5f);
}

TEST_F(DriveGround, TopSpeedOnTheStraightIsBetween220And280) {
    float top = 0.0f;
    for (int i = 0; i < 1500; ++i) { // 30 s, well short of the straight's end
        Drive(1, 0);
        Steps(1);
        // Looks at the last 250 steps, or 5 s, when the car has had 25 s to gather speed.
        if (i >= 1250) top = std::max(top, car->Speed());
        ASSERT_LT(std::fabs(Body().transform().Position().x), 5.0f) << "on the straight";
    }
    std::printf("feel: top speed %.1f km/h after %.0f m\n", top, Body().transform().Position().z);
    RecordProperty("topSpeedKmh", std::to_string(top));
    EXPECT_GE(top, 220.0f);
    EXPECT_LE(top, 280.0f);
}

TEST_F(DriveGround, AHandbrakeTurnAtEightySetsTheDriftingFlag) {
    while (car->Speed() < 80.0f) {
        Drive(1, 0);
        Steps(1);
    }
    EXPECT_FALSE(car->IsDrifting()) << "straight at 80";
    int steps = 0;
    // Gives up after a second, so a car that won't drift fails the check below. Passing takes
    // fewer than 40 steps, or 0.8 s.
    while (!car->IsDrifting() && steps < 50) {
        Drive(0, 0, 1, 1);
        Steps(1);
        ++steps;
    }
    std::printf("feel: handbrake turn at 80 km/h drifts after %.2f s\n", steps * kDt);
    EXPECT_TRUE(car->IsDrifting());
    EXPECT_LT(steps * kDt, 0.8f);
}

namespace {

// The player's car alone on a flat ground as large as a city.
class FlatGround : public ::testing::Test {
protected:
    // Declared before the engine, so it is set up first and is still there while the engine and
    // its objects are torn down.
    TestProfile profile;
    Engine engine;
    PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    VehicleController* car = nullptr;
    CarAssistant* assistant = nullptr;

    FlatGround() {
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({8000, 1, 8000});
        world->GroundMaterials() = {GroundMaterial{}};
        // The ground reaches from -4000 to 4000, so starting at -3000 leaves 7000 m ahead for
        // speeding up and turning.
        GameObject* o = BuildPlayerCar({0, 0.02f, -3000}, 0);
        car = o->GetComponent<VehicleController>();
        assistant = o->GetComponent<CarAssistant>();
        assistant->SetStats(CarStats::Default());
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kDt);
    }
};

} // namespace

TEST_F(FlatGround, NeverRollsOverFromSteeringAloneAtAnySpeed) {
    float worstLean = 0.0f;
    for (bool driftMode : {false, true})
        for (float target : {30.0f, 60.0f, 100.0f, 150.0f, 200.0f, 245.0f}) {
            SCOPED_TRACE(testing::Message() << target << " km/h" << (driftMode ? " in drift mode" : ""));
            assistant->DriftMode = driftMode;
            // The same car is used for all twelve runs, so its place, speeds and inputs are set
            // back, or a run would begin with the motion of the last.
            car->Body()->transform().SetPositionAndRotation({0, 0.02f, -3000}, Quat(1, 0, 0, 0));
            car->Body()->SetVelocity(Vec3(0.0f));
            car->Body()->SetAngularVelocity(Vec3(0.0f));
            car->steerInput = 0;
            car->brakeInput = 0;
            car->handbrakeInput = 0;
            car->gasInput = 1;
            for (int i = 0; i < 2000 && car->Speed() < target; ++i) Steps(1);
            // The loop above also ends after 2000 steps, or 40 s. This makes sure that the
            // steering starts at the speed the case names.
            ASSERT_GE(car->Speed(), target);
            // Full lock one way, then the other, then back, holding the gas.
            float lowestUp = 1.0f;
            for (int i = 0; i < 300; ++i) {
                // Two seconds each way. The swings from lock to lock throw the body from one side
                // to the other, which is harder on the car than one long turn.
                car->steerInput = i < 100 ? 1.0f : i < 200 ? -1.0f : 1.0f;
                Steps(1);
                // The height of the up vector is the cosine of the lean: 1 is upright, and the
                // limit of 0.8 below is about 37 degrees.
                lowestUp = std::min(lowestUp, car->transform().Up().y);
                // The timer runs once the car is tipped over, so a value of 0 after each step
                // shows that the recovery never began and can't have hidden a rollover.
                ASSERT_EQ(assistant->CrashTimer, 0.0f) << "tilted beyond the recovery limits after " << i << " steps";
            }
            EXPECT_GT(lowestUp, 0.8f);
            worstLean = std::max(worstLean, std::acos(std::min(lowestUp, 1.0f)) * Mathf::Rad2Deg);
        }
    std::printf("feel: full lock at 30 to 245 km/h, grip and drift mode: the body leans %.1f degrees at most\n", worstLean);
}
