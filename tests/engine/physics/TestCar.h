/*
 * Builds a car out of a root with the body, a chassis box and four wheels, and lets tests set its
 * torques and steering and read its speed. The constructor needs a running scene to create objects
 * in; Drive then writes inputs that the wheels use in later steps.
 */
#pragma once
// A 1,200 kg four-wheeled car for wheel tests: origin at road level at rest, +Z forward.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

#include <array>

struct TestCar {
    engine::RigidBody* body = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{}; // front left, front right, rear left, rear right

    // There is no destructor, so the car stays in the scene when this struct goes out of scope; a
    // test that wants it gone destroys the root object.
    explicit TestCar(const engine::Vec3& position = {0, 0.2f, 0}) {
        using namespace engine;
        GameObject* root = GameObject::Create("car");
        root->transform().SetPosition(position);
        GameObject* chassis = GameObject::Create("chassis", &root->transform());
        auto* box = chassis->AddComponent<BoxCollider>();
        box->SetCenter({0, 0.75f, 0});
        box->SetSize({1.8f, 0.7f, 4.2f});
        body = root->AddComponent<RigidBody>();
        body->SetMass(1200.0f);
        body->SetCenterOfMass({0, 0.45f, 0});
        // Front wheels come first, and Drive relies on that order.
        const Vec3 mounts[4] = {{-0.8f, 0.45f, 1.35f}, {0.8f, 0.45f, 1.35f}, {-0.8f, 0.45f, -1.35f}, {0.8f, 0.45f, -1.35f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("wheel", &root->transform());
            w->transform().SetLocalPosition(mounts[i]);
            WheelCollider* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.34f;
            wheel->suspensionDistance = 0.2f;
            wheel->forceAppPointDistance = 0.1f;
            wheels[static_cast<size_t>(i)] = wheel;
        }
    }

    float Speed() const { return glm::length(body->Velocity()); }
    // Along the car's heading, m/s.
    float ForwardSpeed() const { return glm::dot(body->Velocity(), body->transform().Forward()); }
    // Overwrites all inputs, so a left-out brake or steer goes back to 0.
    void Drive(float frontMotor, float rearMotor, float brake = 0.0f, float steer = 0.0f) {
        for (int i = 0; i < 4; ++i) {
            wheels[static_cast<size_t>(i)]->motorTorque = i < 2 ? frontMotor : rearMotor;
            wheels[static_cast<size_t>(i)]->brakeTorque = brake;
            wheels[static_cast<size_t>(i)]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }
};
