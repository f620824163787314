#pragma once
#include "game/world/CityData.h"
#include "game/world/RoadSurface.h"

#include <cstdint>
#include <string>
#include <vector>

// Paints the big map from the city data: the rectangle city.map.corner .. corner + size at
// city.map.pixelsPerMetre, north up (the top row is the largest z), as a PNG. Roads, sidewalks,
// buildings shaded by height, parks and the pitch, the sea, the railway and the trees.
bool PaintMap(const CityData& city, const RoadSurface& surface, std::vector<std::uint8_t>& png, std::string& error);
