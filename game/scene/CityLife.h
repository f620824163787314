#pragma once
#include "engine/core/Math.h"

#include <string>
#include <vector>

struct CityMaterials;
class WeatherSystem;

namespace engine {
class GameObject;
} // namespace engine

// The pedestrian pool: one figure per resource name ("Pedestrians/Pedestrian 1"), starting on the
// sidewalk nearest to `near`. Throws an AssetError for a missing figure, or when a sidewalk has
// fewer start points than the pool has pedestrians.
engine::GameObject* AddPedestrianPool(const std::vector<std::string>& figures, engine::GameObject& sidewalks, const engine::Vec3& near);

// The rain falls around the player's car wherever it drives; the night lights the city's windows.
void ConnectWeather(WeatherSystem& weather, engine::GameObject& car, const CityMaterials& materials);
