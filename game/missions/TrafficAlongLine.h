#pragma once
#include "engine/core/Math.h"

#include <array>
#include <cstddef>

namespace engine {
class GameObject;
class VehicleController;
} // namespace engine
class RouteFollower;

// The traffic cars about the car as a driver sees them along the road: how far ahead along the line
// each is and how far to its right, which way it goes, found the way the game keeps them (the
// traffic manager's cars that are out on the roads).
struct TrafficAlongLine {
    struct Car {
        engine::GameObject* car;
        float along;  // metres ahead of the car along the line (behind when negative)
        float across; // metres right of the line (left when negative)
        float speed;  // m/s along the line (against it when negative)
        bool parallel; // driving along the line, either way, not across it
    };
    std::array<Car, 64> cars;
    std::size_t count = 0;

    // The cars from `behind` metres behind the car to `ahead` metres ahead, at most `reach` metres beside the line.
    void Gather(const engine::VehicleController& car, const RouteFollower& line, float behind, float ahead, float reach);
};
