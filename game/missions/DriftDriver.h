#pragma once

namespace engine {
class VehicleController;
}
class RouteFollower;

// The drift modes' driving on top of the route follower's: the tail kicked out on the handbrake,
// held out on the gas, and swung from side to side along the straights, so that one drift runs
// on into the next before the pause that banks the chain. Call Hold after the follower drove.
class DriftDriver {
public:
    void Hold(engine::VehicleController& car, const RouteFollower& line);

private:
    float sinceDrift_ = 0; // seconds since the car last slid
    float kick_ = 0;       // seconds left of the handbrake pulse that kicks the tail out
    float side_ = 1;       // the way the next kick turns: 1 right, -1 left
};
