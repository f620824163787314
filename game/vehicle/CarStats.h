#pragma once
#include <string_view>

// A car's five performance stats as fractions (0..1 in the catalogue; upgrades add to them).
struct CarStats {
    float speed = 0.0f;
    float brake = 0.0f;
    float handling = 0.0f;
    float nitro = 0.0f;
    float ecu = 0.0f;

    // The stand-in car's stats until the catalogue exists: "default" in assets/vehicle/CarStats.json.
    // A damaged file throws an AssetError naming the file and the place.
    static CarStats Default(std::string_view file = "vehicle/CarStats.json");
    // The stats plus 0.04 per upgrade level the profile holds for the car ("CAR SPEED LEVEL" and
    // the car code, and so on; a stored level outside 0..4 counts as the nearer end).
    static CarStats Effective(const CarStats& base, int carCode);
};
