#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

// What the content files of the scenes the player drives in have in common.

// "environment": sky colours, fog, ambient light, shadows and whether it is night (night-only
// lights shine), into the renderer's settings.
void ReadEnvironment(engine::FieldReader& r, engine::Engine& engine);

// "groundFriction": every tyre's grip on the ground, one entry per ground. An entry may name the
// "surface" it is for (a physics material of `surfaces`, by name); the first entry also serves
// every ground no entry names.
void ReadGroundFriction(engine::FieldReader& r,
                        const std::vector<std::shared_ptr<const engine::PhysicsMaterial>>& surfaces = {});

// "objects": a list of object trees (ObjectTree) of the content file `file`, each added to `made`.
void ReadObjects(engine::FieldReader& r, const std::string& file, std::vector<engine::Ref<engine::GameObject>>& made);

// The player's car (game/vehicle/PlayerCar.h) at a place and heading in its stand-in look with
// the default stats, followed by the scene's chase camera (which then hears the scene), with the
// touch controls and the small HUD. Everything it makes is added to `made`; returns the car.
engine::GameObject* AddPlayer(engine::Engine& engine, const engine::Vec3& position, float heading,
                              std::vector<engine::Ref<engine::GameObject>>& made);
