// The exhaust and nitro flames of the current car and the camera's nitro warmth.
#include "engine/core/Engine.h"
#include "engine/render/ColorGrading.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarInfo.h"
#include "game/vehicle/ExhaustControl.h"

#include <gtest/gtest.h>

namespace {

// Runs the flame control frame by frame on a car put together by hand. The control is handed the
// colour effect and the trail directly but no car: the car is offered through
// CarAndUpgrades::instance and its SelectedCarInfo, so both are set before the first frame.
class Flames : public ::testing::Test {
protected:
    engine::Engine engine;
    CarInfo* car = nullptr;
    ExhaustControl* exhaust = nullptr;
    engine::ColorGrading* grading = nullptr;

    void SetUp() override {
        // The garage only as the holder of the current car: it is never woken, so it builds nothing.
        engine::GameObject* garage = engine::GameObject::Create("garage");
        garage->SetActive(false);
        CarAndUpgrades::instance = garage->AddComponent<CarAndUpgrades>();
        engine::GameObject* body = engine::GameObject::Create("body");
        car = body->AddComponent<CarInfo>();
        car->FlameParent = engine::GameObject::Create("flames", &body->transform());
        car->ExhaustFlame = engine::GameObject::Create("exhaust", &car->FlameParent->transform());
        car->NitroFlame = engine::GameObject::Create("nitro", &car->FlameParent->transform());
        CarAndUpgrades::instance->SelectedCarInfo = car;
        engine::GameObject* camera = engine::GameObject::Create("camera");
        grading = camera->AddComponent<engine::ColorGrading>();
        exhaust = engine::GameObject::Create("ExhaustControl")->AddComponent<ExhaustControl>();
        exhaust->ColorEffect = grading;
        exhaust->NitroTrailer = engine::GameObject::Create("trail");
    }

    // Both flames hang under FlameParent, so its z scale serves as the length of whichever is lit.
    float Length() const { return car->FlameParent->transform().LocalScale().z; }
    // The expected values below are worked out for this 0.02 s step: a rate of 22 closes 0.02 × 22
    // = 0.44 of the gap in a frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02f);
    }
};

TEST_F(Flames, NitroStretchesTheFlamesAndWarmsThePictureToItsLimit) {
    Frames(60); // idle: the flames shrink to nothing
    EXPECT_FALSE(car->NitroFlame->ActiveSelf());
    EXPECT_LT(Length(), 1e-6f);
    EXPECT_NEAR(grading->temperature, -0.2f, 1e-6f);
    exhaust->NitroActive = true;
    Frames(1);
    EXPECT_TRUE(car->NitroFlame->ActiveSelf());
    EXPECT_TRUE(exhaust->NitroTrailer->ActiveSelf());
    EXPECT_NEAR(Length(), 0.44f, 1e-5f) << "from nothing toward 1 by dt x 22";
    Frames(600);
    EXPECT_GE(Length(), 0.3f + 0.6f);
    EXPECT_LE(Length(), 1.0f + 0.66f + 1e-4f) << "the flicker rides on the full length";
    EXPECT_EQ(exhaust->NitroTrailer->transform().LocalScale(), car->FlameParent->transform().LocalScale());
    // By the formula of the release test, effect × -0.25 - 0.2, this limit is an effect of 4; an
    // effect of 0 gives the idle -0.2.
    EXPECT_NEAR(grading->temperature, -1.2f, 1e-3f);
}

TEST_F(Flames, ReleasedTheFlameShrinksAwayAndTheWarmthFadesSlowly) {
    exhaust->NitroActive = true;
    Frames(300);
    const float warmth = exhaust->CameraNitroEffect;
    float length = Length();
    exhaust->NitroActive = false;
    int frames = 0;
    // The cap of 50 ends the loop if the flame never goes out, and the check after it then fails.
    // A frame keeps 0.56 of the length: 1 becomes 0.56, then 0.31.
    while (car->NitroFlame->ActiveSelf() && frames < 50) {
        Frames(1);
        ++frames;
        length *= 1.0f - 0.02f * 22.0f;
        ASSERT_NEAR(Length(), length, 1e-4f) << frames;
    }
    // The length factor drops below 0.1 on the frame before the flame goes.
    EXPECT_LT(length / (1.0f - 0.44f), 0.1f);
    EXPECT_FALSE(car->NitroFlame->ActiveSelf());
    EXPECT_FALSE(exhaust->NitroTrailer->ActiveSelf());
    float expected = warmth;
    // The warmth is replayed over the same frames at a rate of 0.5, keeping 0.99 a frame: 4 is
    // still 3.62 after ten.
    for (int i = 0; i < frames; ++i) expected *= 1.0f - 0.02f * 0.5f;
    EXPECT_NEAR(exhaust->CameraNitroEffect, expected, 1e-3f);
    EXPECT_NEAR(grading->temperature, expected * -0.25f - 0.2f, 1e-3f);
}

TEST_F(Flames, ABackfireShowsOnlyTheExhaustFlameAndLeavesThePictureAlone) {
    // No frame has run yet, so the nitro flame is put out by hand; a backfire must then not light
    // it.
    car->NitroFlame->SetActive(false);
    exhaust->ExhaustActive = true;
    Frames(5);
    EXPECT_TRUE(car->ExhaustFlame->ActiveSelf());
    EXPECT_FALSE(car->NitroFlame->ActiveSelf());
    EXPECT_GT(Length(), 0.6f);
    // Compared exactly, since a backfire must not move the effect at all.
    EXPECT_EQ(exhaust->CameraNitroEffect, 0.0f);
}

} // namespace
