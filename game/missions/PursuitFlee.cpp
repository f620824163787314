/*
 * Drives a precomputed big-road route flat out, without stopping at its end.
 */
#include "game/missions/PursuitFlee.h"

#include "game/missions/RoadRoute.h"

#include <limits>

using engine::Vec3;

std::vector<Vec3> PursuitFlee::Route(const CityData& city, const Vec3& from, float heading) {
    return roadroute::Straightest(city, from, heading, std::numeric_limits<float>::max(), true);
}

// The route is not moved: argument order is unspecified, so LoopStart could otherwise read an
// emptied vector.
PursuitFlee::PursuitFlee(std::vector<Vec3> route) : follower_(route, roadroute::LoopStart(route)) {}

void PursuitFlee::Drive(engine::VehicleController& car) {
    RouteFollower::Style flat;
    flat.stopAtEnd = false;
    flat.nitro = true;
    follower_.Drive(car, flat);
}
