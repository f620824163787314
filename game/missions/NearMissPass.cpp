#include "game/missions/NearMissPass.h"

#include "engine/core/GameObject.h"
#include "game/missions/TrafficAlongLine.h"

#include <cmath>


namespace {

// A traffic car's zone reaches 2.6 m beside its centre and its body 0.9: with the car's own half
// width, centres 1.8 to 3.5 m apart pass close without touching.
constexpr float kAhead = 70;       // metres ahead along the line a car is picked at
constexpr float kNear = 4;         // metres ahead: too near to swing out for now
constexpr float kPassed = 6;       // metres behind the car: passed
constexpr float kReach = 5.5f;     // metres beside the line the car goes, at most: the road's own half
constexpr float kTouch = 2.2f;     // metres between the centres of two cars side by side that is too close
constexpr float kBeside = 12;      // metres along within which another car shares the pass

} // namespace

float NearMissPass::Offset(const engine::VehicleController& car, const RouteFollower& line) {
    TrafficAlongLine around;
    around.Gather(car, line, kPassed + kBeside, kAhead + kBeside, kReach + kGap + kTouch);
    const auto& cars = around.cars;
    const std::size_t count = around.count;
    // Where passing `c` on `side` puts the car, if that is on the road and clear of every other car.
    auto passAt = [&](const TrafficAlongLine::Car& c, float side, float& offset) {
        offset = c.across + side * kGap;
        if (std::abs(offset) > kReach) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (cars[i].car != c.car && std::abs(cars[i].along - c.along) < kBeside && std::abs(cars[i].across - offset) < kTouch)
                return false;
        return true;
    };
    float offset = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (cars[i].car == target_.get() && cars[i].along > -kPassed && passAt(cars[i], side_, offset)) return offset;
    // The nearest car ahead that can be passed close, on the side nearer the line.
    target_ = nullptr;
    float nearest = kAhead;
    for (std::size_t i = 0; i < count; ++i) {
        const TrafficAlongLine::Car& c = cars[i];
        if (!c.parallel || c.along < kNear || c.along > nearest) continue;
        float best = kReach + 1;
        for (float side : {-1.0f, 1.0f}) {
            float at = 0;
            if (!passAt(c, side, at) || std::abs(at) >= best) continue;
            best = std::abs(at);
            offset = at;
            side_ = side;
            target_ = engine::Ref<engine::GameObject>(c.car);
            nearest = c.along;
        }
    }
    return target_ ? offset : 0.0f;
}
