#pragma once
#include "game/world/CityData.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

// Each overpass: its deck on pillars, the embankments under the climbing road (with retaining
// walls that follow the road's height) and parapets along its raised part. One object per
// bridge, named after it, whose mesh collider holds all of that; the road surface itself is the
// road's own collider.
std::vector<engine::GameObject*> AddBridges(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
