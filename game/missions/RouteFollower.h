#pragma once
#include "engine/core/Math.h"
#include "game/missions/Overtake.h"

#include <cstddef>
#include <span>
#include <vector>

namespace engine {
class VehicleController;
}

// Drives a car along a line of points in city coordinates: it steers at a point further along
// the line the faster the car goes, and keeps to a speed it can still brake down from for the
// bends ahead (and for the end, when the line stops there). Traffic in the way is overtaken
// where the road is free (Overtake), or followed. A car that sticks against something backs off
// and tries again. Call Drive after every frame: it sets the car's inputs for the next.
class RouteFollower {
public:
    struct Style {
        float topSpeed = 1000; // km/h
        float bendSpeed = 1;   // times the safe speed through a bend
        bool drift = false;    // kick the tail out with the handbrake entering bends
        bool nitro = false;    // burn nitro on the straights
        bool stopAtEnd = true; // held on the brakes once there (a line that does not loop ends in a stop)
        float offset = 0;      // metres right of the line the car keeps to while no traffic is overtaken
    };

    RouteFollower() = default;
    // loopFrom: where the line goes on after its last point; none ends there. room: the asphalt
    // either side of each point (metres left, right; roadroute::Room), a street's when not given.
    explicit RouteFollower(std::vector<engine::Vec3> route, std::size_t loopFrom = kNoLoop, std::vector<glm::vec2> room = {});

    void Drive(engine::VehicleController& car, const Style& style);
    // A new line for the same drive (a moving target's): backing out of a jam goes on.
    void SetRoute(std::vector<engine::Vec3> route);
    // The car has reached the last point of a line that ends (within a few metres).
    bool Arrived() const { return arrived_; }
    // How far the car was from the line when it last drove (metres): a car moved elsewhere has left it.
    float OffRoute() const { return offRoute_; }
    const std::vector<engine::Vec3>& Route() const { return route_; }
    // The point `metres` further along the line than the one beside the car.
    engine::Vec3 PointAhead(float metres) const;

    static constexpr std::size_t kNoLoop = static_cast<std::size_t>(-1);

private:
    // Points `step` metres apart along the line from the car on (the first beside the car), and the
    // room beside each when asked.
    void PointsAhead(float step, std::span<engine::Vec3> out, std::span<glm::vec2> room = {}) const;
    float SafeSpeed(float speed, const Style& style) const; // km/h
    bool Unstick(engine::VehicleController& car, float dt);
    // How fast (km/h) the car may go for the traffic, going `pace` (km/h) for the road; the offset
    // from the line steered for.
    float PassTraffic(const engine::VehicleController& car, float pace, float& offset);

    std::vector<engine::Vec3> route_;
    std::vector<glm::vec2> room_; // beside route_, or empty
    std::size_t loopFrom_ = kNoLoop;
    std::size_t segment_ = 0; // the car is beside route_[segment_] .. route_[segment_ + 1]
    float along_ = 0;         // metres past route_[segment_]
    float offRoute_ = 0;
    float lateral_ = 0;       // metres right of the line
    Overtake overtake_;
    bool arrived_ = false;
    float stuckFor_ = 0;      // seconds pressing on without moving
    float reverseFor_ = 0;    // seconds left backing off
    bool pressing_ = false;   // the gas was asked for
    bool waiting_ = false;    // held behind traffic
};
