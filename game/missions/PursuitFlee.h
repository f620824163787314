#pragma once
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace engine {
class VehicleController;
}
struct CityData;

// The autopilot's answer to a pursuit: it drives the player's car flat out along a route of the
// city's avenues and highways, braking only for sharp bends, and goes round again from where the
// route first met its own end. Call Drive after every frame (it sets the car's inputs for the
// next one).
class PursuitFlee {
public:
    // The route, in city coordinates, from the big road nearest to `from` (city coordinates too):
    // roads chained end to end, at each junction the straightest road not driven yet.
    static std::vector<engine::Vec3> Route(const CityData& city, const engine::Vec3& from);

    explicit PursuitFlee(std::vector<engine::Vec3> route);
    void Drive(engine::VehicleController& car);

private:
    std::vector<engine::Vec3> route_;
    std::size_t next_ = 0;
    std::size_t loopFrom_ = 0; // where the route goes on after its last point
};
