#include "game/missions/PursuitFlee.h"

#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/vehicle/VehicleController.h"
#include "game/world/CityData.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vec3;

namespace {

constexpr float kLookAhead = 25;  // metres: the next route point is taken once this near
constexpr float kJoin = 5;        // metres: road ends this close meet
constexpr float kSharpBend = 35;  // degrees off the heading that ask for the brake
constexpr float kBendSpeed = 70;  // km/h: below it a sharp bend needs no brake

bool BigRoad(const RoadData& r) { return r.kind == RoadKind::Avenue || r.kind == RoadKind::Highway; }

float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Heading of a step in the ground plane, degrees clockwise from +Z.
float Heading(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg; }

} // namespace

std::vector<Vec3> PursuitFlee::Route(const CityData& city, const Vec3& from) {
    std::vector<bool> used(city.roads.size(), false);
    // The big road with the waypoint nearest to the car, driven from that waypoint on.
    std::size_t road = city.roads.size();
    std::size_t start = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < city.roads.size(); ++i) {
        if (!BigRoad(city.roads[i])) continue;
        const auto& w = city.roads[i].waypoints;
        for (std::size_t j = 0; j + 1 < w.size(); ++j)
            if (float d = Flat(w[j], from); d < best) best = d, road = i, start = j;
    }
    std::vector<Vec3> route;
    if (road == city.roads.size()) return route;
    route.assign(city.roads[road].waypoints.begin() + static_cast<std::ptrdiff_t>(start), city.roads[road].waypoints.end());
    used[road] = true;
    for (;;) {
        const Vec3 end = route.back();
        const float heading = route.size() > 1 ? Heading(route[route.size() - 2], end) : 0.0f;
        std::size_t next = city.roads.size();
        bool reversed = false;
        float straightest = 91; // a road turning back more than this is no way on
        for (std::size_t i = 0; i < city.roads.size(); ++i) {
            const auto& w = city.roads[i].waypoints;
            if (used[i] || !BigRoad(city.roads[i]) || w.size() < 2) continue;
            for (bool back : {false, true}) {
                const Vec3& a = back ? w.back() : w.front();
                const Vec3& b = back ? w[w.size() - 2] : w[1];
                if (Flat(a, end) > kJoin) continue;
                const float turn = std::abs(engine::Mathf::DeltaAngle(heading, Heading(a, b)));
                if (turn < straightest) straightest = turn, next = i, reversed = back;
            }
        }
        if (next == city.roads.size()) break;
        used[next] = true;
        const auto& w = city.roads[next].waypoints;
        if (reversed) route.insert(route.end(), w.rbegin() + 1, w.rend());
        else route.insert(route.end(), w.begin() + 1, w.end());
    }
    return route;
}

PursuitFlee::PursuitFlee(std::vector<Vec3> route) : route_(std::move(route)) {
    if (route_.size() < 2) return;
    // After the last point the route goes on where it first passed that place.
    for (std::size_t i = 0; i + 2 < route_.size(); ++i)
        if (Flat(route_[i], route_.back()) < kJoin) {
            loopFrom_ = i + 1;
            break;
        }
}

void PursuitFlee::Drive(engine::VehicleController& car) {
    if (route_.size() < 2) return;
    const engine::Transform& t = car.transform();
    const Vec3 here = engine::WorldOrigin::ToCity(t.Position());
    for (int guard = 0; guard < 4 && Flat(here, route_[next_]) < kLookAhead; ++guard)
        next_ = next_ + 1 < route_.size() ? next_ + 1 : loopFrom_;
    const Vec3 ahead = here + t.Forward();
    const float off = engine::Mathf::DeltaAngle(Heading(here, ahead), Heading(here, route_[next_]));
    const float lock = car.SteerLock();
    car.steerInput = lock > 0 ? std::clamp(off / lock, -1.0f, 1.0f) : 0.0f;
    const bool bend = std::abs(off) > kSharpBend && car.Speed() > kBendSpeed;
    car.gasInput = bend ? 0.0f : 1.0f;
    car.brakeInput = bend ? 1.0f : 0.0f;
    car.handbrakeInput = 0;
}
