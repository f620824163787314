#pragma once
#include "game/world/CityData.h"

#include <string>

// The version of city.json this game reads; citygen writes the same number.
inline constexpr int kCityFormatVersion = 1;

// Reads a city file (assets/city/city.json): checks every field's presence and type and then the
// road network (RoadNetworkValidator). On failure returns false and `error` holds one line naming
// the file and the place, e.g. `city.json: roads[3].width: expected a number`.
bool LoadCity(const std::string& path, CityData& city, std::string& error);

// The same from text already in memory; `fileName` is used in the error.
bool ParseCity(const std::string& text, const std::string& fileName, CityData& city, std::string& error);
