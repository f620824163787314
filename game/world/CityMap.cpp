/*
 * Shifts world x and z by the picture's corner and back; height does not survive the round trip.
 */
#include "game/world/CityMap.h"

glm::vec2 WorldToMapUnits(const MapImageData& map, const glm::vec3& world) {
    return {world.x - map.corner.x, world.z - map.corner.y};
}

glm::vec3 MapUnitsToWorld(const MapImageData& map, glm::vec2 units) {
    return {units.x + map.corner.x, 0.0f, units.y + map.corner.y};
}

glm::vec2 WorldToMapPixel(const MapImageData& map, const glm::vec3& world) {
    const glm::vec2 units = WorldToMapUnits(map, world);
    // At size.y 100, units.y 30 lies 70 metres below the top edge.
    return glm::vec2(units.x, map.size.y - units.y) * map.pixelsPerMetre;
}
