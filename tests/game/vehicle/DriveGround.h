#pragma once
// The test ground with the player's car on it, on the real physics, without a window: the car's
// inputs are set by the test.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/DriveScene.h"
#include "game/vehicle/CarAssistant.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <memory>

class DriveGround : public ::testing::Test {
protected:
    TestProfile profile;
    engine::Engine engine;
    engine::PhysicsWorld* world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::VehicleController* car = nullptr;
    CarAssistant* assistant = nullptr;

    void SetUp() override {
        engine.RegisterScene(2, "drive", BuildDriveScene);
        engine.LoadSceneNow(2);
        car = engine::VehicleController::Player();
        ASSERT_NE(car, nullptr);
        assistant = CarAssistant::instance.get();
        ASSERT_NE(assistant, nullptr);
        Steps(25); // settle on the springs
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02f);
    }
    // Pedals and steering as a driver would hold them; the handbrake is let off.
    void Drive(float gas, float brake, float steer = 0.0f, float handbrake = 0.0f) {
        car->gasInput = gas;
        car->brakeInput = brake;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
    }
    engine::RigidBody& Body() { return *car->Body(); }
};
