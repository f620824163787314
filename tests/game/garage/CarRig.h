/*
 * Builds the player's car inside a physics world and hands tests its controller, its appearance
 * component and its named parts. The constructor does all the building and runs no frame, so a
 * test steps the engine itself before it reads anything the start-up sets.
 */
#pragma once
// The player's car rig (assets/vehicle/PlayerCar.json) held still, with the appearance applier
// attached from the real content, on a real profile. The first frame runs the applier's start-up.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/garage/GarageComponentTypes.h"
#include "game/vehicle/PlayerCar.h"
#include "support/TestProfile.h"

#include <memory>
#include <string>

struct CarRig {
    // Same corner order as kWheels, so Mount(k) and Wheel(k) belong together; k runs from 0 to 3.
    static constexpr const char* kMounts[4] = {"MountFL", "MountFR", "MountRL", "MountRR"};
    static constexpr const char* kWheels[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

    CarRig() {
        // Component types have to be registered before the car is built from its content.
        engine::RegisterUiComponentTypes();
        RegisterGarageComponentTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        root = BuildPlayerCar({0, 0, 0}, 0);
        root->GetComponent<engine::RigidBody>()->SetIsKinematic(true);
        controller = root->GetComponent<engine::VehicleController>();
        car = AttachCarAndUpgrades(*root);
    }

    // The path must name an existing part, since the result is dereferenced at once.
    engine::Transform& Find(const std::string& path) { return *root->transform().Find(path); }
    engine::WheelCollider& Wheel(int k) { return *Find(kWheels[k]).gameObject().GetComponent<engine::WheelCollider>(); }
    engine::Transform& Mount(int k) { return Find(kMounts[k]); }

    // Declared before the engine, so the profile is created first and destroyed last.
    TestProfile profile;
    engine::Engine engine;
    engine::GameObject* root = nullptr;
    engine::VehicleController* controller = nullptr;
    CarAndUpgrades* car = nullptr;
};
