#pragma once
#include "engine/core/Math.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class VehicleController;
}

// Drives a car along a line of points in city coordinates: it steers at a point further along
// the line the faster the car goes, and keeps to a speed it can still brake down from for the
// bends ahead (and for the end, when the line stops there). Traffic in the way is passed on
// whichever side is free, or followed. A car that sticks against something backs off and tries again. Call Drive after every frame: it sets the car's inputs for the next.
class RouteFollower {
public:
    struct Style {
        float topSpeed = 1000; // km/h
        float bendSpeed = 1;   // times the safe speed through a bend
        bool drift = false;    // kick the tail out with the handbrake entering bends
        bool nitro = false;    // burn nitro on the straights
        bool stopAtEnd = true; // held on the brakes once there (a line that does not loop ends in a stop)
        float offset = 0;      // metres right of the line the car keeps to (left when negative)
        float clearance = 2.4f; // metres from the car's way to a car's centre that is out of it: half of each one's width and some
        bool overtake = true;   // swing out past a car in the way (else keep behind it: the offset is chosen for the traffic)
    };

    RouteFollower() = default;
    // loopFrom: where the line goes on after its last point; none ends there.
    explicit RouteFollower(std::vector<engine::Vec3> route, std::size_t loopFrom = kNoLoop);

    void Drive(engine::VehicleController& car, const Style& style);
    // The car has reached the last point of a line that ends (within a few metres).
    bool Arrived() const { return arrived_; }
    // How far the car was from the line when it last drove (metres): a car moved elsewhere has left it.
    float OffRoute() const { return offRoute_; }
    const std::vector<engine::Vec3>& Route() const { return route_; }
    // The point `metres` further along the line than the one beside the car.
    engine::Vec3 PointAhead(float metres) const;

    static constexpr std::size_t kNoLoop = static_cast<std::size_t>(-1);

private:
    // Points `step` metres apart along the line from the car on (the first beside the car).
    void PointsAhead(float step, std::span<engine::Vec3> out) const;
    float SafeSpeed(float speed, const Style& style) const; // km/h
    bool Unstick(engine::VehicleController& car, float dt);
    // The nearest traffic or police car within range on the way to `toward`.
    struct Obstacle {
        float distance; // metres ahead
        float speed;    // km/h
    };
    std::optional<Obstacle> Blocked(const engine::VehicleController& car, const engine::Vec3& toward, float range, float width) const;

    std::vector<engine::Vec3> route_;
    std::size_t loopFrom_ = kNoLoop;
    std::size_t segment_ = 0; // the car is beside route_[segment_] .. route_[segment_ + 1]
    float along_ = 0;         // metres past route_[segment_]
    float offRoute_ = 0;
    bool arrived_ = false;
    float stuckFor_ = 0;      // seconds pressing on without moving
    float reverseFor_ = 0;    // seconds left backing off
    bool pressing_ = false;   // the gas was asked for
    bool waiting_ = false;    // held behind traffic
    float passSide_ = 1;      // 1 passes on the right, -1 on the left
    float passFor_ = 0;       // seconds the pass keeps to its side
};
