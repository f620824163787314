#pragma once
#include "game/world/CityData.h"

#include <string>

// city.json as the game's loader reads it (game/world/CityLoader.h): lengths in centimetres'
// precision, angles in tenths of a degree, members in a fixed order.
std::string CityJson(const CityData& city);
