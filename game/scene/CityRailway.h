#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
}
struct CityMaterials;

struct CityRailwayObjects {
    engine::GameObject* track = nullptr;     // ballast, sleepers, rails and fences (drawn only)
    engine::GameObject* trainWay = nullptr;  // "TrainWayCollider": one mesh collider along the line;
                                             // missions that cross the track switch it off
};

// The railway: a double track on its ballast, laid flush with the road at level crossings, and
// fences along both sides that are the train-way collider.
CityRailwayObjects AddRailway(const CityData& city, const CityMaterials& materials, engine::Transform& parent);
