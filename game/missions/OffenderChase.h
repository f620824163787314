#pragma once
#include "engine/core/Math.h"
#include "game/missions/RouteFollower.h"

#include <vector>

namespace engine {
class VehicleController;
}
struct CityData;

// The cop chase as a player with the map would drive it: the offender flees faster than a car can
// follow round the corners, but it stops short of the player's car when that stands on its way.
// So the chase cuts it off: along the roads to a place on the offender's way that the car reaches
// first, well short of the junction it is heading for, and waits there; the offender stops in
// front of it, within catching range, until its damage is full. Its way is refined as it comes
// nearer, so once it is near the car steps onto the way as it runs then. Near it and running away,
// the car goes straight at it; with no place to reach first, to the junction it heads for. Call
// Drive after every frame of the chase.
class OffenderChase {
public:
    explicit OffenderChase(const CityData& city) : city_(city) {}

    void Drive(engine::VehicleController& car, RouteFollower& follower);

    // Where on a way (points in city coordinates, the first where the offender is, driven at
    // `speed` m/s) a car at `from` gets first, going `pace` m/s as the crow flies, and with
    // `short_` metres of the way left; none when the offender is everywhere first.
    static bool CutOff(const std::vector<engine::Vec3>& way, float speed, const engine::Vec3& from, float pace, float short_,
                       engine::Vec3& at);

private:
    enum class Plan { None, Ram, CutOff, Junction, Meet };
    void Replan(const engine::Vec3& here, const std::vector<engine::Vec3>& way, float speed, RouteFollower& follower);

    const CityData& city_;
    Plan plan_ = Plan::None;
    engine::Vec3 goal_{0.0f}; // city coordinates: where the car is going
    float replanIn_ = 0;      // seconds until a way to a junction is planned again
    RouteFollower::Style style_;
};
