#pragma once
#include "game/world/CityData.h"
#include "game/world/RoadSurface.h"

#include <string>

// The city in assets/city/, loaded once per test program.
inline const std::string kShippedCityFile = std::string(CITYDRIVE_ASSETS_DIR) + "/city/city.json";
const CityData& ShippedCity();
const RoadSurface& ShippedSurface();
