#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

// Hills all round the land beyond the city's bounds, rising behind the city wall, so that the
// city ends at a skyline instead of an endless plain. Scenery only ("Hills", no colliders): the
// wall keeps cars in.
engine::GameObject* AddHills(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
