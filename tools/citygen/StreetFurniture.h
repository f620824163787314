#pragma once
#include "game/world/CityData.h"
#include "game/world/RoadSurface.h"
#include "tools/citygen/CityParams.h"
#include "tools/citygen/Obstacles.h"

// Street props and street trees: lamps, bins, benches, hydrants and signs along the sidewalks,
// lamps along the highway, bollards on the quay, containers on the cargo pier, barriers at the
// pier's end and signs at the level crossing. Each keeps off the asphalt and is added to
// `obstacles` so that later trees keep clear of it.
void PlaceStreetFurniture(CityData& city, const RoadSurface& surface, Obstacles& obstacles, const CityParams& params);
