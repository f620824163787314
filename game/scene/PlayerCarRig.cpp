/*
 * Assembles the player's car as a tree of named objects: a rigid body on the root, a box collider
 * for the chassis, four wheel colliders with their mounts, and empty mounts for other parts.
 * Upgrades and the game control are attached last, to the finished tree.
 */
#include "game/scene/PlayerCarRig.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/missions/GameControl.h"
#include "game/scene/WheelMounts.h"

using engine::GameObject;

GameObject* BuildPlayerCar() {
    GameObject* root = GameObject::Create("PlayerCar");
    root->SetTag("Player");
    auto* body = root->AddComponent<engine::RigidBody>();
    body->SetMass(1200.0f);
    body->SetCenterOfMass({0.0f, 0.45f, 0.0f});
    GameObject::Create("BodyMount", &root->transform());
    GameObject* chassis = GameObject::Create("Chassis", &root->transform());
    auto* box = chassis->AddComponent<engine::BoxCollider>();
    // The box reaches from 0.4 to 1.1 in height, which puts the centre of mass at 0.45 just above
    // its bottom.
    box->SetCenter({0.0f, 0.75f, 0.0f});
    box->SetSize({1.8f, 0.7f, 4.2f});
    auto* mounts = root->AddComponent<WheelMounts>();
    // Both name lists run in the same order, so index k pairs a wheel with its mount.
    const char* wheels[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const char* visuals[4] = {"MountFL", "MountFR", "MountRL", "MountRR"};
    for (int k = 0; k < 4; ++k) {
        auto* wheel = GameObject::Create(wheels[k], &root->transform())->AddComponent<engine::WheelCollider>();
        wheel->radius = 0.34f;
        wheel->suspensionDistance = 0.2f;
        wheel->forceAppPointDistance = 0.1f;
        mounts->wheels[size_t(k)] = wheel;
        mounts->mounts[size_t(k)] = GameObject::Create(visuals[k], &root->transform());
    }
    GameObject::Create("NeonMount", &root->transform());
    GameObject::Create("PlateMount", &root->transform());
    GameObject* spoiler = GameObject::Create("SpoilerMount", &root->transform());
    GameObject::Create("SpoilerSpawnPosition", &spoiler->transform());
    // Receives only the root, so the wheels and mounts have to hang on it by now.
    AttachCarAndUpgrades(*root);
    root->AddComponent<GameControl>();
    return root;
}
