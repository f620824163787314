/*
 * Builds a drivable car on flat ground inside a private engine, so that vehicle tests can run the
 * physics frame by frame. The constructor makes the ground and the car. A test then sets the
 * pedals and advances time, and reads the result from the controller or its rigid body. Inputs
 * stay on the controller between frames, so a pedal setting holds until the next one.
 */
#pragma once
// A car with a VehicleController on a large flat ground, on the real physics: the rig the player's
// car uses (chassis, four wheels with mounts and effects), built in code.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/SkidMarks.h"
#include "engine/vehicle/TyreSmoke.h"
#include "engine/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <memory>

class VehicleScene : public ::testing::Test {
protected:
    engine::Engine engine;
    // Members are initialised in declaration order, so the engine has to stay declared above this
    // line.
    engine::PhysicsWorld* world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::GameObject* ground = nullptr;
    engine::VehicleController* car = nullptr;

    VehicleScene() {
        using namespace engine;
        ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, which puts the driving surface at y = 0.
        ground->AddComponent<BoxCollider>()->SetSize({3000, 1, 3000});
        world->GroundMaterials() = {GroundMaterial{nullptr, 1.0f, 1.5f}};
        car = BuildCar({0, 0.02f, 0});
    }

    static engine::VehicleController* BuildCar(const engine::Vec3& position) {
        using namespace engine;
        GameObject* root = GameObject::Create("Car");
        root->SetLayer(8);
        root->transform().SetPosition(position);
        GameObject* chassis = GameObject::Create("Chassis", &root->transform());
        chassis->SetLayer(8);
        auto* box = chassis->AddComponent<BoxCollider>();
        // With a height of 0.62 the box spans y 0.49 to 1.11, which keeps it above the wheel
        // mounts at 0.44.
        box->SetCenter({0, 0.8f, 0});
        box->SetSize({1.76f, 0.62f, 4.2f});
        auto* body = root->AddComponent<RigidBody>();
        body->SetMass(1200.0f);
        body->SetAngularDrag(0.5f);
        body->SetCenterOfMass({0, 0.36f, 0.05f});
        body->SetDrag(0.04f);
        auto* vc = root->AddComponent<VehicleController>();
        vc->chassis = chassis;
        vc->drivetrain = VehicleController::Drivetrain::AllWheels;
        // Same order as the names below: 0 and 1 are the front pair, and even indexes are on the
        // left (-x).
        const Vec3 mounts[4] = {{-0.8f, 0.44f, 1.33f}, {0.8f, 0.44f, 1.33f}, {-0.8f, 0.44f, -1.33f}, {0.8f, 0.44f, -1.33f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (size_t i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create(std::string("Wheel") + names[i], &root->transform());
            w->transform().SetLocalPosition(mounts[i]);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.34f;
            wheel->suspensionDistance = 0.2f;
            wheel->forceAppPointDistance = 0.25f;
            wheel->forwardFriction = {0.2f, 1.1f, 0.8f, 0.8f, 1.0f};
            GameObject::Create("SkidMarks", &w->transform())->AddComponent<SkidMarks>();
            GameObject* smoke = GameObject::Create("TyreSmoke", &w->transform());
            GameObject::Create("Emitter", &smoke->transform())->AddComponent<ParticleSystem>();
            smoke->AddComponent<TyreSmoke>();
            vc->wheels[i] = wheel;
            vc->wheelMounts[i] = GameObject::Create(std::string("Mount") + names[i], &root->transform());
        }
        return vc;
    }

    engine::RigidBody& Body() { return *car->Body(); }
    // Fifty steps make one simulated second.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02f);
    }
    // Steering and handbrake left out of a call go back to 0; they do not keep their last values.
    void Pedals(float gas, float brake, float steer = 0.0f, float handbrake = 0.0f) {
        car->gasInput = gas;
        car->brakeInput = brake;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
    }
    // Full gas until the car goes this fast (km/h), at most a minute.
    void SpeedUpTo(float kmh) {
        Pedals(1, 0);
        // 3000 frames of 0.02 s are the minute. Running out of time is not reported, and the gas
        // is still down on return.
        for (int i = 0; i < 3000 && car->Speed() < kmh; ++i) Steps(1);
    }
};
