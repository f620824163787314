#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

// The city wall along the land edges: concrete walls with pillars and a coping, drawn by one
// object "Boundary" in one call, with a child "Wall" and its solid box collider per wall.
engine::GameObject* AddBoundary(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
