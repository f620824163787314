#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

struct CityLandObjects {
    engine::GameObject* ground = nullptr; // the land, the water surface and the sea bed, with their colliders
    engine::GameObject* sea = nullptr;    // tagged "Sea": trigger boxes from the sea bed up to the surface,
                                          // with SeaWater and UnderwaterView
};

// The land and the sea: ground outside the shore polygon within the city's bounds (the hills
// stand beyond), the sea reaching well past them, grass in the parks, the water surface, quay
// walls along the shore and a solid sea bed the tyres barely grip ("SeaBed"). What lies below the
// water level inside the shore is a trigger tagged "Sea".
CityLandObjects AddLand(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
