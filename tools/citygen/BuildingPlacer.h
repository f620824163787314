#pragma once
#include "game/world/CityData.h"
#include "tools/citygen/CityParams.h"
#include "tools/citygen/Obstacles.h"

// Lines every street with buildings facing it: towers downtown, offices and flats around it,
// houses in the west, warehouses on the quay and the piers, sheds by the railway. Buildings keep
// clear of everything in `obstacles` and are added to it.
void PlaceBuildings(CityData& city, Obstacles& obstacles, const Line2& ringLoop, const CityParams& params);
