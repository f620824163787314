#pragma once
#include "game/world/CityData.h"
#include "tools/citygen/CityParams.h"
#include "tools/citygen/Obstacles.h"

// Trees keep clear of `obstacles` and of each other; each is added to `obstacles`.

// Trees in the parks; runs before the parks themselves are marked as taken.
void PlantParkTrees(CityData& city, Obstacles& obstacles, const CityParams& params);

// Trees in the yards behind the buildings, and a wood between the ring road and the edge of the
// map (the quay excepted).
void PlantYardsAndWoods(CityData& city, Obstacles& obstacles, const Line2& ringLoop, const CityParams& params);
