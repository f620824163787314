#include "game/missions/RouteFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/world/PoliceCarControl.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using engine::Vec3;

namespace {

constexpr float kWheelbase = 2.6f;   // metres, for the steering geometry
constexpr float kGrip = 9.0f;        // m/s² sideways a car holds through a bend
constexpr float kBraking = 8.0f;     // m/s² it can slow down by
constexpr float kSample = 5;         // metres between the points the bends are read at
constexpr float kPlanAhead = 220;    // metres of line read for bends
constexpr float kArrive = 4;         // metres from the last point
constexpr float kDriftBend = 25;     // degrees over kBendSpan that ask for a drift
constexpr float kBendSpan = 20;      // metres a bend's turn is measured over
constexpr float kAstray = 6;         // metres off the line that ask to slow down
constexpr float kAstraySpeed = 30;   // km/h
constexpr float kStuckAfter = 1.5f;  // seconds without moving under gas
constexpr float kWaitFor = 3;        // seconds standing behind traffic that does not move on
constexpr float kBackOff = 1.4f;     // seconds of reversing out
constexpr float kSeeCars = 80;       // metres: the cars near enough to matter
constexpr float kKeepBehind = 9;     // metres from a car that cannot be passed to its centre: room to pull out round it
constexpr float kBackOffRate = 1.5f; // m/s slower than it per metre closer than that
constexpr float kStanding = 5;       // m/s: a car this slow (standing, or creeping up a queue) is shoved aside
constexpr float kShove = 25;         // km/h to shove it at
constexpr std::size_t kMostCars = 64;
constexpr std::size_t kMostAhead = 26; // points of line read for traffic
const glm::vec2 kStreetRoom(10.6f, 5.4f); // metres left and right of a street's lane

float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
float Heading(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg; }
// The ground-plane unit vector to the right of a direction.
Vec3 RightOf(Vec3 d) {
    d.y = 0;
    const float length = glm::length(d);
    return length > 1e-4f ? Vec3(d.z, 0, -d.x) / length : Vec3(1, 0, 0);
}

} // namespace

RouteFollower::RouteFollower(std::vector<Vec3> route, std::size_t loopFrom, std::vector<glm::vec2> room)
    : route_(std::move(route)), room_(std::move(room)), loopFrom_(loopFrom) {
    if (room_.size() != route_.size()) room_.clear();
    if (loopFrom_ != kNoLoop && loopFrom_ + 1 >= route_.size()) loopFrom_ = kNoLoop;
}

void RouteFollower::SetRoute(std::vector<Vec3> route) {
    route_ = std::move(route);
    room_.clear();
    loopFrom_ = kNoLoop;
    segment_ = 0;
    along_ = 0;
    arrived_ = false;
}

void RouteFollower::PointsAhead(float step, std::span<Vec3> out, std::span<glm::vec2> room) const {
    std::size_t s = segment_;
    float left = along_; // metres along segment s to the next point
    for (std::size_t i = 0; i < out.size();) {
        if (s + 1 >= route_.size()) {
            if (loopFrom_ == kNoLoop) {
                for (std::size_t k = i; k < room.size(); ++k) room[k] = room_.empty() ? kStreetRoom : room_.back();
                for (; i < out.size(); ++i) out[i] = route_.back();
                return;
            }
            s = loopFrom_;
            continue;
        }
        const float length = Flat(route_[s], route_[s + 1]);
        if (left > length) {
            left -= length;
            ++s;
            continue;
        }
        if (i < room.size()) room[i] = room_.empty() ? kStreetRoom : room_[s];
        out[i++] = route_[s] + (route_[s + 1] - route_[s]) * (length > 0 ? left / length : 0.0f);
        left += step;
    }
}

Vec3 RouteFollower::PointAhead(float metres) const {
    Vec3 p[2];
    PointsAhead(metres, p);
    return p[1];
}

float RouteFollower::SafeSpeed(float speed, const Style& style) const {
    // The line every kSample metres from the car on, read once.
    constexpr int kSpan = static_cast<int>(kBendSpan / kSample);
    std::array<Vec3, static_cast<std::size_t>(kPlanAhead / kSample) + kSpan + 2> p;
    PointsAhead(kSample, p);
    float safe = style.topSpeed / 3.6f; // m/s from here on
    for (std::size_t i = 0; i + kSpan + 1 < p.size(); ++i) {
        const Vec3 &a = p[i], &b = p[i + 1], &c = p[i + kSpan], &e = p[i + kSpan + 1];
        if (Flat(a, b) < 0.5f || Flat(c, e) < 0.5f) break; // the end of the line
        // Over the whole span for a long bend, over its first half for a sharp corner within it.
        float bend = std::numeric_limits<float>::max();
        for (int span : {kSpan, style.drift ? kSpan : kSpan / 2}) { // a drift takes the corner sliding
            const float turn = std::abs(engine::Mathf::DeltaAngle(Heading(a, b), Heading(p[i + span], p[i + span + 1]))) * engine::Mathf::Deg2Rad;
            if (turn > 1e-3f) bend = std::min(bend, std::sqrt(kGrip * style.bendSpeed * kSample * static_cast<float>(span) / turn));
        }
        safe = std::min(safe, std::sqrt(bend * bend + 2 * kBraking * kSample * static_cast<float>(i)));
        if (safe * 3.6f < speed * 0.5f) break;
    }
    if (loopFrom_ == kNoLoop) {
        float toEnd = Flat(p[0], route_[segment_ + 1 < route_.size() ? segment_ + 1 : segment_]);
        for (std::size_t s = segment_ + 1; s + 1 < route_.size() && toEnd < kPlanAhead; ++s) toEnd += Flat(route_[s], route_[s + 1]);
        safe = std::min(safe, std::sqrt(2 * kBraking * 0.7f * std::max(0.0f, toEnd - 1.5f)));
    }
    // Back onto the line first; a drift swings wide of it on purpose.
    if (offRoute_ > kAstray && !style.drift) safe = std::min(safe, kAstraySpeed / 3.6f);
    return safe * 3.6f;
}

float RouteFollower::PassTraffic(const engine::VehicleController& car, float pace, float& offset) {
    const Vec3 at = car.transform().Position();
    std::array<Overtake::Car, kMostCars> cars;
    std::size_t n = 0;
    auto consider = [&](const engine::GameObject& o, const Vec3& velocity) {
        const Vec3 p = o.transform().Position();
        if (n == cars.size() || !o.ActiveInHierarchy() || Flat(p, at) > kSeeCars) return;
        cars[n++] = {engine::WorldOrigin::ToCity(p), velocity};
    };
    auto velocityOf = [](const engine::GameObject& o) {
        const engine::RigidBody* body = o.GetComponent<engine::RigidBody>();
        return body ? body->Velocity() : Vec3(0.0f);
    };
    if (const TrafficControl* traffic = TrafficControl::instance.get())
        for (const auto& o : traffic->SpawnedTrafficCars) {
            if (!o) continue;
            const TrafficCarControl* driver = o->GetComponent<TrafficCarControl>();
            consider(*o, driver ? driver->Velocity() : velocityOf(*o));
        }
    if (const PoliceCarControl* police = PoliceCarControl::instance.get()) consider(police->gameObject(), velocityOf(police->gameObject()));
    if (const GameControl* control = GameControl::instance.get())
        for (const auto& racer : control->RacerAi)
            if (racer && racer->CarObject && racer->gameObject().ActiveInHierarchy())
                consider(*racer->CarObject, racer->AiPlayer ? racer->AiPlayer->Velocity() : Vec3(0.0f));

    const float speed = car.Speed() / 3.6f;
    const float range = std::clamp(speed * 2.2f + 15, 24.0f, 66.0f);
    std::array<Vec3, kMostAhead> points;
    std::array<glm::vec2, kMostAhead> room;
    const std::size_t samples = std::min(points.size(), static_cast<std::size_t>(range / Overtake::kStep) + 2);
    PointsAhead(Overtake::kStep, std::span(points).first(samples), std::span(room).first(samples));
    offset = overtake_.Choose({std::span(points).first(samples), std::span(room).first(samples)}, lateral_, speed, pace / 3.6f,
                              std::span(cars).first(n));
    if (overtake_.Clear() >= range - Overtake::kStep) return std::numeric_limits<float>::max();
    // Up to it braking late and hard, and back off when closer than the room to pull out round it.
    const float spare = overtake_.BlockerGap() - kKeepBehind;
    const float limit = std::max(0.0f, std::max(0.0f, overtake_.BlockerSpeed()) + std::sqrt(2 * kBraking * std::max(0.0f, spare)) +
                                           kBackOffRate * std::min(0.0f, spare)) * 3.6f;
    // A car standing in the way is shoved aside, as a player does, rather than waited behind.
    return overtake_.BlockerSpeed() < kStanding ? std::max(limit, kShove) : limit;
}

bool RouteFollower::Unstick(engine::VehicleController& car, float dt) {
    if (reverseFor_ > 0) {
        reverseFor_ -= dt;
        return true;
    }
    if ((pressing_ || waiting_) && car.Speed() < 2) stuckFor_ += dt;
    else stuckFor_ = 0;
    if (stuckFor_ < (waiting_ ? kWaitFor : kStuckAfter)) return false;
    // Backing out of a jam gives room to steer round it.
    stuckFor_ = 0;
    reverseFor_ = kBackOff;
    return true;
}

void RouteFollower::Drive(engine::VehicleController& car, const Style& style) {
    if (route_.size() < 2) return;
    const float dt = engine::Time::deltaTime();
    const engine::Transform& t = car.transform();
    const Vec3 here = engine::WorldOrigin::ToCity(t.Position());

    // Where along the line the car is: the nearest of the next few segments.
    float best = std::numeric_limits<float>::max();
    std::size_t s = segment_;
    for (int k = 0; k < 12; ++k) {
        if (s + 1 >= route_.size()) {
            if (loopFrom_ == kNoLoop) break;
            s = loopFrom_;
        }
        const glm::vec2 a(route_[s].x, route_[s].z), b(route_[s + 1].x, route_[s + 1].z), p(here.x, here.z);
        const glm::vec2 ab = b - a;
        const float length = glm::length(ab);
        const float u = length > 0 ? std::clamp(glm::dot(p - a, ab) / (length * length), 0.0f, 1.0f) : 0.0f;
        if (float d = glm::length(a + ab * u - p); d < best) {
            best = d, segment_ = s, along_ = u * length;
            lateral_ = length > 0 ? glm::dot(p - a, glm::vec2(ab.y, -ab.x)) / length : 0.0f;
        }
        ++s;
    }
    offRoute_ = best;
    if (loopFrom_ == kNoLoop && Flat(here, route_.back()) < kArrive + std::abs(style.offset)) arrived_ = true;

    const float speed = car.Speed();
    car.boostInput = 0;
    car.handbrakeInput = 0;
    if (arrived_ && style.stopAtEnd) {
        car.gasInput = 0;
        car.steerInput = 0;
        car.brakeInput = speed > 3 ? 1.0f : 0.0f; // standing, the brake pedal would reverse
        car.handbrakeInput = 1;
        return;
    }

    // Steering: the arc through a point ahead, further the faster the car goes.
    const float lookAhead = std::clamp(7 + 0.45f * speed / 3.6f, 7.0f, 40.0f);
    Vec3 aim = PointAhead(lookAhead);
    // Traffic ahead: round it where the road is free, else close up behind it.
    const float plan = SafeSpeed(speed, style);
    float offset = 0;
    const float behind = PassTraffic(car, plan, offset);
    if (offset == 0) offset = style.offset;
    aim += RightOf(PointAhead(lookAhead + 1) - PointAhead(lookAhead - 1)) * offset;
    const float off = engine::Mathf::DeltaAngle(Heading(here, here + t.Forward()), Heading(here, aim)) * engine::Mathf::Deg2Rad;
    const float distance = std::max(Flat(here, aim), 1.0f);
    const float wheel = std::atan(2 * kWheelbase * std::sin(off) / distance) * engine::Mathf::Rad2Deg;
    const float lock = car.SteerLock();
    float steer = lock > 0 ? std::clamp(wheel / lock, -1.0f, 1.0f) : 0.0f;
    if (std::abs(off) > 90 * engine::Mathf::Deg2Rad) steer = off > 0 ? 1.0f : -1.0f; // the line is behind: turn round

    if (Unstick(car, dt)) {
        car.steerInput = -steer;
        car.gasInput = 0;
        car.brakeInput = 1; // standing, the brake pedal drives backwards
        pressing_ = false;
        return;
    }
    car.steerInput = steer;

    const float safe = std::min(plan, behind);
    waiting_ = behind < plan;
    car.gasInput = speed < safe ? 1.0f : 0.0f;
    pressing_ = car.gasInput > 0;
    car.brakeInput = speed > safe + 4 ? std::clamp((speed - safe) / 20, 0.3f, 1.0f) : 0.0f;
    if (style.nitro && speed + 30 < safe) car.boostInput = 1;
    if (style.drift && speed > 45) {
        const float bend = std::abs(engine::Mathf::DeltaAngle(Heading(here, PointAhead(4)), Heading(PointAhead(kBendSpan), PointAhead(kBendSpan + kSample))));
        if (bend > kDriftBend) {
            car.handbrakeInput = car.IsDrifting() ? 0.0f : 1.0f;
            car.gasInput = 1;
            car.brakeInput = 0;
        }
    }
}

