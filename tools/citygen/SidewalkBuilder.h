#pragma once
#include "game/world/CityData.h"
#include "game/world/RoadSurface.h"
#include "tools/citygen/CityParams.h"

// Sidewalks along both sides of every road except the highway, stopping where the asphalt of a
// junction begins; each gets the pedestrians' start points.
void BuildSidewalks(CityData& city, const RoadSurface& surface, const CityParams& params);

// Height of a sidewalk above its road.
inline constexpr float kKerbHeight = 0.15f;
