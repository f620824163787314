#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

struct CityPitchObjects {
    engine::GameObject* pitch = nullptr; // grass, lines and the goal frames (solid)
    engine::GameObject* goal = nullptr;  // "GoalCollider": the trigger inside the goal the ball game scores in
    engine::GameObject* ball = nullptr;  // "Ball": a dynamic sphere on the centre spot
};

// The football pitch in the park: mown stripes, the lines of a pitch of its size, two goals with
// posts, crossbar and net that stop a ball or a car, the goal trigger and the ball.
CityPitchObjects AddPitch(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
