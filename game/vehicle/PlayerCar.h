#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string_view>

// The player's car rig, from assets/vehicle/PlayerCar.json:
//
//   PlayerCar (tag "Player", layer 8): RigidBody (1,200 kg), VehicleController, CarAssistant,
//             two AntiRollBars (front and rear axle), WheelAngleAssist (no target: it switches
//             itself off)
//     BodyMount                       the visible body goes here
//     Chassis                         BoxCollider (VehicleController::ResizeChassis scales it)
//     WheelFL, WheelFR, WheelRL, WheelRR   WheelColliders; children SkidMarks and TyreSmoke (its
//                                     child Emitter holds the smoke's ParticleSystem)
//     MountFL, MountFR, MountRL, MountRR   visual wheel mounts, empty; the wheels' models go inside
//     NeonMount, PlateMount, SpoilerMount/SpoilerSpawnPosition
//     EngineSound                     EngineSound and its AudioSource
//
// Builds it at a place and heading; a damaged file throws an AssetError naming it.
engine::GameObject* BuildPlayerCar(const engine::Vec3& position, float heading,
                                   std::string_view file = "vehicle/PlayerCar.json");

// Dresses the rig with the stand-in look until the catalogue's cars exist: the body of
// assets/vehicle/StandInBody.json under BodyMount (its TailLights and the brake material of its
// hidden BrakeLightMaterial go to the CarAssistant) and a wheel of StandInWheel.json under each
// mount. Throws an AssetError for a damaged file.
void DressStandIn(engine::GameObject& car);
