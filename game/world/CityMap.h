#pragma once
#include "game/world/CityData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The big map and the minimap of the HUD show one picture of the whole city, drawn by citygen
// from the city data (city.map: map.png beside city.json, north up). The city scene names it
// kCityMapTexture in the asset registry (AssetRegistry::LoadTexture, UI sprites).
//
// Map units are what the HUD lays the map out in: one unit per metre, x east and y north from the
// picture's south-west corner, which lies at city.map.corner (the world origin is 1000 units from
// it on both axes in the shipped city). The picture's pixels count from its top-left corner, at
// city.map.pixelsPerMetre:
//     units = (x - corner.x, z - corner.y)
//     pixel = (units.x * pixelsPerMetre, (size.y - units.y) * pixelsPerMetre)
inline constexpr const char* kCityMapTexture = "City/Map";

glm::vec2 WorldToMapUnits(const MapImageData& map, const glm::vec3& world);
glm::vec3 MapUnitsToWorld(const MapImageData& map, glm::vec2 units); // on the ground (y 0)
glm::vec2 WorldToMapPixel(const MapImageData& map, const glm::vec3& world);
