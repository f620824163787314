#include "game/missions/OffenderChase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/RoadRoute.h"

#include <algorithm>

using engine::Vec3;

namespace {

constexpr float kHoldRange = 22;   // metres: an offender stopped this near is held by the car
constexpr float kHeld = 3;         // m/s: slower than this it stands
constexpr float kRamRange = 60;    // metres: a fleeing offender this near is driven at
constexpr float kMeetRange = 60;   // metres: an offender coming on this near is met on its way (it brakes from 55)
constexpr float kMeetSpeed = 40;   // km/h of the step onto its way
constexpr float kMeetOff = 8;      // metres from its way the car steps onto it from
constexpr float kLead = 0.5f;      // seconds ahead of the offender the ram aims
constexpr float kRunOn = 150;      // metres the ram's line runs on past it, so it is not braked for
constexpr float kPace = 20;        // m/s the car makes good over the roads, corners and all
constexpr float kDetour = 1.3f;    // road metres per metre as the crow flies
constexpr float kGetAway = 3;      // seconds the car needs to get going
constexpr float kShort = 35;       // metres short of its junction: it picks its next one inside 20
constexpr float kStep = 10;        // metres between the places of the way looked at
constexpr float kOnTheWay = 3;     // metres from the way a place is on it
constexpr float kInTheWay = 2;     // metres from the way a car stands in it (the offender stops for 2.6)
constexpr float kAhead = 8;        // metres ahead of the offender at least, not beside it
constexpr float kStopPast = 3;     // metres past a place to wait at the line goes on, so the car stops on it
constexpr float kOffLine = 30;     // metres from the line that ask for a new one
constexpr float kReplanAfter = 3;  // seconds a way to a junction serves

float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The place on a way nearest a point in the ground plane: metres along the way to it, and from it.
struct Beside {
    float along = 0, off = 1e9f;
};
Beside Nearest(const std::vector<Vec3>& way, const Vec3& p) {
    Beside best;
    float along = 0;
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const glm::vec2 a(way[i].x, way[i].z), ab = glm::vec2(way[i + 1].x, way[i + 1].z) - a, q(p.x, p.z);
        const float leg = glm::length(ab);
        const float u = leg > 0 ? std::clamp(glm::dot(q - a, ab) / (leg * leg), 0.0f, 1.0f) : 0.0f;
        if (const float off = glm::length(a + ab * u - q); off < best.off) best = {along + u * leg, off};
        along += leg;
    }
    return best;
}

// The point `metres` along a way (its end past that).
Vec3 PointAlong(const std::vector<Vec3>& way, float metres) {
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const float leg = Flat(way[i], way[i + 1]);
        if (metres <= leg && leg > 0) return way[i] + (way[i + 1] - way[i]) * (metres / leg);
        metres -= leg;
    }
    return way.back();
}

// The car, at that place beside the way, stands where the offender must pass, far enough from the
// junction it heads for.
bool OnTheWay(const std::vector<Vec3>& way, const Beside& car) {
    return car.off < kInTheWay && car.along > kAhead && car.along < roadroute::Length(way) - kShort;
}

} // namespace

bool OffenderChase::CutOff(const std::vector<Vec3>& way, float speed, const Vec3& from, float pace, float short_, Vec3& at) {
    const float length = roadroute::Length(way);
    float along = 0;
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const float leg = Flat(way[i], way[i + 1]);
        for (float u = 0; u < leg; u += kStep) {
            if (along + u > length - short_) return false;
            const Vec3 p = way[i] + (way[i + 1] - way[i]) * (u / leg);
            if (Flat(from, p) * kDetour / pace + kGetAway < (along + u) / speed) {
                at = p;
                return true;
            }
        }
        along += leg;
    }
    return false;
}

void OffenderChase::Replan(const Vec3& here, const std::vector<Vec3>& way, float speed, RouteFollower& follower) {
    plan_ = CutOff(way, std::max(speed, 8.0f), here, kPace, kShort, goal_) ? Plan::CutOff : Plan::Junction;
    if (plan_ == Plan::Junction) goal_ = way.back();
    std::vector<Vec3> line = roadroute::Between(city_, here, goal_);
    if (line.size() < 2) line = {here, goal_};
    if (const Vec3 last = line[line.size() - 2]; Flat(last, goal_) > 0.1f)
        line.push_back(goal_ + (goal_ - last) / Flat(last, goal_) * kStopPast);
    follower.SetRoute(std::move(line));
    style_ = RouteFollower::Style{};
    style_.nitro = true;
    replanIn_ = kReplanAfter;
}

void OffenderChase::Drive(engine::VehicleController& car, RouteFollower& follower) {
    const AiPlayerControl* offender = AiPlayerControl::instance.get();
    if (!offender || !offender->gameObject().ActiveInHierarchy() || !offender->AiPlayer) return;
    const engine::Transform& t = car.transform();
    const Vec3 here = engine::WorldOrigin::ToCity(t.Position());
    const Vec3 at = engine::WorldOrigin::ToCity(offender->transform().Position());
    Vec3 velocity = offender->AiPlayer->Velocity();
    velocity.y = 0;
    const float speed = glm::length(velocity); // m/s
    const float distance = Flat(here, at);
    replanIn_ -= engine::Time::deltaTime();

    std::vector<Vec3> way{at};
    for (const Vec3& corner : offender->AiPlayer->PathCorners()) way.push_back(engine::WorldOrigin::ToCity(corner));
    // Its way is refined as it comes nearer and may then pass metres aside: near and coming on, it is
    // met where its way runs now.
    const Beside beside = Nearest(way, here);
    const bool coming = distance < kMeetRange && glm::dot(velocity, here - at) > 0;
    if ((distance < kHoldRange && speed < kHeld) || (coming && beside.off < kInTheWay) || OnTheWay(way, beside)) {
        // It stands near the car, or the car stands where it must pass: the car stays.
        follower.SetRoute({here - t.Forward(), here});
        plan_ = Plan::None;
        follower.Drive(car, RouteFollower::Style{});
        return;
    }
    if (coming && beside.off < kMeetOff && way.size() >= 2) {
        if (plan_ != Plan::Meet || Nearest(way, goal_).off > kOnTheWay) {
            // A short step onto its way, on in the direction the car faces.
            const Vec3 along = PointAlong(way, beside.along + 1) - PointAlong(way, beside.along);
            const float step = glm::dot(along, t.Forward()) >= 0 ? kStep : -kStep;
            goal_ = PointAlong(way, std::max(beside.along + step, kAhead));
            const Vec3 past = goal_ + (goal_ - here) / std::max(Flat(goal_, here), 0.1f) * kStopPast;
            follower.SetRoute({here, goal_, past});
            style_ = RouteFollower::Style{};
            style_.topSpeed = kMeetSpeed;
            plan_ = Plan::Meet;
        }
        follower.Drive(car, style_);
        return;
    }
    if (distance < kRamRange && glm::dot(velocity, at - here) > 0) {
        const Vec3 ahead = at + velocity * kLead;
        follower.SetRoute({here, ahead, ahead + velocity / speed * kRunOn});
        style_ = RouteFollower::Style{};
        style_.stopAtEnd = false;
        style_.topSpeed = speed * 3.6f + 10 + 2.5f * distance;
        plan_ = Plan::Ram;
        follower.Drive(car, style_);
        return;
    }
    const bool stillGood = plan_ == Plan::CutOff ? Nearest(way, goal_).off < kOnTheWay : plan_ == Plan::Junction && Flat(goal_, way.back()) < kOnTheWay;
    // A place to wait at serves while it is on the way; a junction to head for, a while.
    const bool stale = !stillGood || (plan_ == Plan::Junction && replanIn_ <= 0) || follower.OffRoute() > kOffLine;
    if (way.size() >= 2 && stale) Replan(here, way, speed, follower);
    follower.Drive(car, style_);
}
