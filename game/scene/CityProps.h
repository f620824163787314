#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

struct CityPropObjects {
    engine::GameObject* breakable = nullptr; // "Breakable Props": one child per prop, each with its
                                             // renderer and a trigger the size of the prop
    engine::GameObject* fixed = nullptr;     // "Street Furniture": solid props (bus stops, bollards, ...)
    engine::GameObject* trees = nullptr;
};

// Trees and street props (all but the containers) are on this layer, which the chase camera
// looks past (scenes/City.json): only buildings, walls and the ground pull it in. Loose test
// cones share it.
inline constexpr int kSmallThingsLayer = 9;

// Street props and trees, one object each sharing a mesh per kind (drawn instanced), facing the
// way the data says (lamps lean over the road along their forward axis). Breakable props get a
// trigger (the car drives through; the crash effect swaps in a loose copy), the others a solid
// box; trees a solid trunk.
CityPropObjects AddProps(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
