#include "game/world/CityMap.h"

#include "ShippedCity.h"

#include <gtest/gtest.h>

namespace {

// The HUD lays the big map out in map units: the world origin 1000 units from the corner.
TEST(CityMap, WorldPointsMapToUnitsAndPixelsNorthUp) {
    const MapImageData& map = ShippedCity().map;
    struct Case {
        glm::vec3 world;
        glm::vec2 units, pixel;
    } cases[] = {
        {{0, 5, 0}, {1000, 1000}, {1000, 1000}},
        {{250, 0, -400}, {1250, 600}, {1250, 1400}},
        {{-1000, 0, 1000}, {0, 2000}, {0, 0}},     // the north-west corner: the picture's top left
        {{1000, 0, -1000}, {2000, 0}, {2000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.z);
        EXPECT_EQ(WorldToMapUnits(map, c.world), c.units);
        EXPECT_EQ(WorldToMapPixel(map, c.world), c.pixel);
        const glm::vec3 back = MapUnitsToWorld(map, c.units);
        EXPECT_EQ(glm::vec2(back.x, back.z), glm::vec2(c.world.x, c.world.z));
    }
    MapImageData finer = map;
    finer.pixelsPerMetre = 2.0f;
    EXPECT_EQ(WorldToMapPixel(finer, {250, 0, -400}), glm::vec2(2500, 2800));
}

} // namespace
