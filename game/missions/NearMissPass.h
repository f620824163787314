#pragma once
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class VehicleController;
} // namespace engine
class RouteFollower;

// The near-miss driving: picks the next traffic car ahead along the line (either way) and says how
// far beside the line to drive so that the car goes past it inside its near-miss zone without
// touching it, on the side where no other car is. Call Offset after every frame, before the
// follower drives.
class NearMissPass {
public:
    static constexpr float kGap = 2.7f; // metres between the centres of two cars passing close

    // Metres right of the line (left when negative) to keep to now; 0 with nothing to pass.
    float Offset(const engine::VehicleController& car, const RouteFollower& line);

private:
    engine::Ref<engine::GameObject> target_;
    float side_ = 0; // -1 passes the target on its left, 1 on its right
};
