#pragma once
#include "game/world/CityData.h"
#include "tools/citygen/CityLayout.h"

// Player spawn points and mission sites on the roads, spread over the town, and a map
// destination on the road beside each named place (the garage's is its entrance).
void PickSites(CityData& city, const std::vector<NamedPlace>& places, int missionSites);

inline constexpr int kSpawnPointCount = 10;
