/*
 * Loads the city and builds its road surface on first use, then returns the same objects; a load
 * error fails the test that asked first.
 */
#include "ShippedCity.h"

#include "game/world/CityLoader.h"

#include <gtest/gtest.h>

#include <memory>

const CityData& ShippedCity() {
    static const CityData city = [] {
        CityData c;
        std::string error;
        if (!LoadCity(kShippedCityFile, c, error)) ADD_FAILURE() << error;
        return c;
    }();
    return city;
}

const RoadSurface& ShippedSurface() {
    static const RoadSurface surface(ShippedCity());
    return surface;
}
