#pragma once
#include "game/world/CityData.h"

#include <string>
#include <vector>

// Checks what traffic relies on in the road network: every road's index-0 waypoint carries a
// connect point, every connect point names an existing junction that lists it back, every
// junction lists at least two road ends, and every listed end exists. Each problem names the road
// or junction that breaks the rule; an empty list means the network is sound.
std::vector<std::string> ValidateRoadNetwork(const CityData& city);
