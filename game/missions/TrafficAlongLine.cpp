/*
 * Lists the traffic around a car, measured against a straight line laid through the route beside
 * it. One pass over the spawned cars turns positions and velocities into distances and speeds by
 * dot products with that direction. Each call starts from an empty list, which stays empty without
 * a traffic manager or a usable direction.
 */
#include "game/missions/TrafficAlongLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/RouteFollower.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"

#include <cmath>

using engine::Vec3;

namespace {
constexpr float kParallel = 0.8f; // cosine of the angle to the line of a car driving along it
}

void TrafficAlongLine::Gather(const engine::VehicleController& car, const RouteFollower& line, float behind, float ahead, float reach) {
    count = 0;
    const TrafficControl* traffic = TrafficControl::instance.get();
    if (!traffic) return;
    // The direction spans the next 30 metres, so on a bend the cars are placed by this chord, not
    // by the curve.
    const Vec3 base = line.PointAhead(0), on = line.PointAhead(30);
    glm::vec2 dir(on.x - base.x, on.z - base.z);
    // A zero vector could not be normalised.
    if (glm::length(dir) < 1) return;
    dir = glm::normalize(dir);
    const glm::vec2 right(dir.y, -dir.x);
    const Vec3 here = engine::WorldOrigin::ToCity(car.transform().Position());
    const float hereAlong = glm::dot(glm::vec2(here.x - base.x, here.z - base.z), dir);
    for (const auto& o : traffic->SpawnedTrafficCars) {
        if (!o || !o->ActiveInHierarchy() || count == cars.size()) continue;
        const Vec3 p = engine::WorldOrigin::ToCity(o->transform().Position());
        const glm::vec2 rel(p.x - base.x, p.z - base.z);
        // Along counts from the car, across from the line: with base at the origin, the line
        // heading +Z, the car at z = 2 and traffic at x = 3, z = 22, they are 20 and 3.
        const float along = glm::dot(rel, dir) - hereAlong, across = glm::dot(rel, right);
        if (along < -behind || along > ahead || std::abs(across) > reach) continue;
        const Vec3 f = o->transform().Forward();
        const glm::vec2 heading(f.x, f.z);
        const bool parallel = glm::length(heading) > 0.1f && std::abs(glm::dot(glm::normalize(heading), dir)) > kParallel;
        const TrafficCarControl* driver = o->GetComponent<TrafficCarControl>();
        const Vec3 v = driver ? driver->Velocity() : Vec3(0);
        cars[count++] = {o.get(), along, across, glm::dot(glm::vec2(v.x, v.z), dir), parallel};
    }
}
