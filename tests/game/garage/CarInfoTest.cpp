// The current car's own per-frame details: the truck's trailer camera and the limousine passenger.
#include "engine/core/Engine.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarInfo.h"
#include "game/vehicle/CarAssistant.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// Runs one CarInfo as the selected car in a bare engine and checks what its per-frame update does
// to the trailer, the chase camera and the walking passenger. SetUp fills the two static instances
// by hand, Part hangs child objects on the car, and Seconds moves time forward in fixed frames. A
// test assigns its parts first and only then calls Seconds.
class CurrentCar : public ::testing::Test {
protected:
    engine::Engine engine;
    CarInfo* car = nullptr;
    CarAssistant* assistant = nullptr;

    void SetUp() override {
        // The garage and the assistant only as holders of the current car's numbers: never woken.
        engine::GameObject* holders = engine::GameObject::Create("holders");
        // Switched off before the components are added, so that adding them does not start them
        // up.
        holders->SetActive(false);
        CarAndUpgrades::instance = holders->AddComponent<CarAndUpgrades>();
        CarAssistant::instance = assistant = holders->AddComponent<CarAssistant>();
        car = engine::GameObject::Create("body")->AddComponent<CarInfo>();
        CarAndUpgrades::instance->SelectedCarInfo = car;
    }
    engine::GameObject* Part(const char* name) { return engine::GameObject::Create(name, &car->transform()); }
    void Seconds(float s) {
        // Adding 0.5 rounds to whole frames: a quotient just under 345 for 6.9 seconds still gives
        // 345 frames.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine.Frame(0.02f);
    }
};

TEST_F(CurrentCar, TheTrailerPullsTheChaseCameraOutWhileItIsHitched) {
    car->TruckTrailer = Part("trailer");
    // Moved off its hitch once, before the loop, so the last check shows that the update brought
    // it back.
    car->TruckTrailer->transform().SetLocalPosition({0, 0.3f, -2});
    for (bool hitched : {true, false, true}) {
        SCOPED_TRACE(hitched ? "hitched" : "hidden");
        car->TruckTrailer->SetActive(hitched);
        Seconds(0.02f);
        EXPECT_EQ(car->CarCameraDistance, hitched ? 12.0f : 6.6f);
        EXPECT_EQ(car->CarCameraHeight, hitched ? 2.8f : 2.4f);
        EXPECT_EQ(assistant->car.cameraDistance, car->CarCameraDistance);
        EXPECT_EQ(assistant->car.cameraHeight, car->CarCameraHeight);
    }
    EXPECT_EQ(car->TruckTrailer->transform().LocalPosition(), Vec3(0.0f)) << "on its hitch";
}

TEST_F(CurrentCar, TheLimousinePassengerWalksSevenSecondsAndThenVanishes) {
    car->LimousinePassanger = Part("passenger");
    engine::Transform& walker = car->LimousinePassanger->transform();
    walker.SetEulerAngles({0, 90, 0}); // walking along +x
    Seconds(6.9f);
    EXPECT_TRUE(car->LimousinePassanger->ActiveSelf());
    EXPECT_NEAR(walker.Position().x, 6.9f * 0.72f, 0.02f);
    EXPECT_NEAR(walker.Position().z, 0.0f, 1e-4f);
    Seconds(0.2f);
    EXPECT_FALSE(car->LimousinePassanger->ActiveSelf());
    EXPECT_EQ(car->PassengerInCarTimer, 0.0f);
    // One frame's step is 0.0144, so the tolerance allows one frame of slack; walking on to 7.1
    // seconds would give 5.11 instead of 5.04.
    EXPECT_NEAR(walker.Position().x, 7.0f * 0.72f, 0.02f) << "no step after the seventh second";
}

TEST_F(CurrentCar, AnotherCarsDetailsStandStill) {
    car->LimousinePassanger = Part("passenger");
    car->TruckTrailer = Part("trailer");
    CarAndUpgrades::instance->SelectedCarInfo = nullptr;
    Seconds(1.0f);
    EXPECT_EQ(car->LimousinePassanger->transform().Position(), Vec3(0.0f));
    // 5.4 is neither 12 nor 6.6, so neither camera case was applied to this car.
    EXPECT_EQ(car->CarCameraDistance, 5.4f);
}

} // namespace
