#pragma once
#include "engine/core/Math.h"
#include "game/missions/RouteFollower.h"

#include <vector>

namespace engine {
class VehicleController;
}
struct CityData;

// The autopilot's answer to a pursuit: it drives the player's car flat out along a route of the
// city's avenues and highways and goes round again from where the route first met its own end.
// Call Drive after every frame (it sets the car's inputs for the next one).
class PursuitFlee {
public:
    // The route from the big road nearest to `from` (city coordinates), setting off the way
    // closest to `heading` (degrees): at each junction the straightest big road not driven yet.
    static std::vector<engine::Vec3> Route(const CityData& city, const engine::Vec3& from, float heading);

    explicit PursuitFlee(std::vector<engine::Vec3> route);
    void Drive(engine::VehicleController& car);

private:
    RouteFollower follower_;
};
