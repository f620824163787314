#pragma once
// The player car as far as its looks go: the rig's mounts, chassis and four wheel colliders (with
// an effect under each) on a kinematic body, with the appearance applier attached from the real
// content, on a real profile. The first frame runs the applier's start-up.
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/garage/GarageComponentTypes.h"
#include "support/TestProfile.h"

#include <memory>
#include <string>

struct CarRig {
    static constexpr const char* kMounts[4] = {"MountFL", "MountFR", "MountRL", "MountRR"};
    static constexpr const char* kWheels[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

    CarRig() {
        engine::RegisterRenderComponentTypes();
        engine::RegisterUiComponentTypes();
        RegisterGarageComponentTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        using engine::GameObject;
        root = GameObject::Create("PlayerCar");
        root->transform().SetPosition({0, 0, 0});
        auto child = [&](const char* name, GameObject* parent) { return GameObject::Create(name, &parent->transform()); };
        child("BodyMount", root);
        child("Chassis", root)->AddComponent<engine::BoxCollider>();
        for (const char* name : kWheels) {
            GameObject* w = child(name, root);
            w->AddComponent<engine::WheelCollider>();
            child("Smoke", w);
        }
        for (const char* name : kMounts) child(name, root);
        child("NeonMount", root);
        child("PlateMount", root);
        child("SpoilerSpawnPosition", child("SpoilerMount", root));
        body = root->AddComponent<engine::RigidBody>();
        body->SetIsKinematic(true);
        car = AttachCarAndUpgrades(*root);
    }

    engine::Transform& Find(const std::string& path) { return *root->transform().Find(path); }
    engine::WheelCollider& Wheel(int k) { return *Find(kWheels[k]).gameObject().GetComponent<engine::WheelCollider>(); }
    engine::Transform& Mount(int k) { return Find(kMounts[k]); }

    TestProfile profile;
    engine::Engine engine;
    engine::GameObject* root = nullptr;
    engine::RigidBody* body = nullptr;
    CarAndUpgrades* car = nullptr;
};
