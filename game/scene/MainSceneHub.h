#pragma once
#include "engine/core/GameObject.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}
class GameControl;
class GameUiController;
class SceneParts;

// The hub's and the game control's scene elements, bound by name: each field takes the object
// named after it in the main scene's trees (a list field: the children of the object named after
// it, in order). Sound clips are the named sounds "Sounds/<field>".
void BindGameUi(GameUiController& ui, SceneParts& parts);
void BindGameControl(GameControl& control, SceneParts& parts);
// The helicopters' parts that live in other trees than their own: the player's sticks (on the
// city canvas), its camera holder and rotor sound; the police one's hover stations (the children
// of "HelicopterStations"), its searchlight target and the pursuit marker, both the car; the goal
// effect's sound.
void BindHelicopters(SceneParts& parts, engine::GameObject& car);
// The named sound "Sounds/<name>", or null when there is none.
std::shared_ptr<engine::AudioClip> NamedSound(const std::string& name);
