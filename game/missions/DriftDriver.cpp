#include "game/missions/DriftDriver.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/RouteFollower.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

constexpr float kLeast = 50;     // km/h below which the car only gets up to speed
constexpr float kKickAfter = 0.3f; // seconds without sliding that ask for a kick
constexpr float kKick = 0.35f;   // seconds of handbrake a kick takes
constexpr float kLookAhead = 18; // metres

float Heading(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg; }

} // namespace

void DriftDriver::Hold(engine::VehicleController& car, const RouteFollower& line) {
    const float dt = engine::Time::deltaTime();
    sinceDrift_ = car.IsDrifting() ? 0 : sinceDrift_ + dt;
    if (car.Direction() < 0 || line.Arrived()) {
        kick_ = 0;
        return;
    }
    // Not while the follower slows down for the traffic or a bend ahead.
    if (kick_ <= 0 && sinceDrift_ > kKickAfter && car.Speed() >= kLeast && car.brakeInput == 0) {
        const engine::Transform& t = car.transform();
        const Vec3 here = engine::WorldOrigin::ToCity(t.Position());
        const float moving = Heading(here, here + t.Forward()) + car.VelocityAngle();
        const float error = engine::Mathf::DeltaAngle(moving, Heading(here, line.PointAhead(kLookAhead)));
        kick_ = kKick;
        side_ = std::abs(error) > 4 ? (error > 0 ? 1.0f : -1.0f) : -side_;
    }
    if (kick_ > 0) {
        kick_ -= dt;
        car.handbrakeInput = 1;
        car.steerInput = side_;
        car.gasInput = 1;
        car.brakeInput = 0;
        return;
    }
    // The kicks take the place of the follower's own handbrake in the bends, which would hold the
    // car below the speed it kicks at.
    car.handbrakeInput = 0;
    if (car.IsDrifting()) {
        car.gasInput = 1;
        car.brakeInput = 0;
    }
}
