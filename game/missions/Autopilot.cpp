#include "game/missions/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/RacePoint.h"
#include "game/missions/HelicopterPlayerControl.h"
#include "game/missions/RoadRoute.h"
#include "game/ui/GameUiController.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;
using Mode = RacePoint::Mode;

namespace {

constexpr float kOffLine = 30;        // metres from the line that ask for a new one
constexpr float kFreeDrive = 6000;    // metres of road planned for the modes without checkpoints
constexpr float kStraightTurn = 25;   // degrees a straight may bend at a junction
constexpr float kTurnRound = 150;     // metres of road ahead too short to set off along: the other way
constexpr float kRunUpLeast = 100;    // metres of run-up on the trap's own road enough to come through it at kTrapLeast from rest
constexpr float kRunUp = 130;         // metres of run-up to a speed trap through junctions, at least
constexpr float kClearOfJunction = 15; // metres past the junction a run-up starts at
constexpr float kRunUpTurn = 12;      // degrees a run-up may bend at a junction: one taken flat out
constexpr float kRunOn = 300;         // metres on past a speed trap
constexpr float kTrapSpeed = 150;     // km/h through a speed trap: the tier from 120 to 160 pays the whole reward, the faster ones less
constexpr float kTrapLeast = 125;     // km/h through it at least
constexpr float kSpeedingUp = 4;      // m/s² the car gains speed by, at worst
constexpr float kHeldUp = 30;         // km/h slower than the car had gone: held up
constexpr float kTrapReach = 30;      // metres from the trap's middle: near enough to go through whatever the speed
constexpr float kGateRoom = 4.75f;    // metres from a checkpoint's middle to its posts
constexpr float kGateApproach = 15;   // metres before a gate the car keeps within its posts

float Heading(const Vec3& v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

Vec3 CheckpointAt(const RacePoint& point, int i) { return engine::WorldOrigin::ToCity(point.CheckPoints[i]->transform().Position()); }

// How each mode is driven.
RouteFollower::Style StyleFor(Mode mode) {
    RouteFollower::Style s;
    s.stopAtEnd = false;
    switch (mode) {
    case Mode::Drift:
    case Mode::DriftFree:
        s.drift = true;
        s.bendSpeed = 1.3f;
        s.topSpeed = 90;
        break;
    case Mode::Speed:
        s.nitro = true;
        break;
    case Mode::PassNear:
        s.topSpeed = 95; // well past the 60 a near miss asks for, and past the traffic
        break;
    case Mode::Truck:
    case Mode::Limousine:
    case Mode::MotorcycleTransport:
        s.bendSpeed = 0.8f; // a lent vehicle, a passenger or a load: gently
        break;
    default:
        s.nitro = true;
        break;
    }
    return s;
}

// A line shortened by `metres` at its end.
std::vector<Vec3> CutEnd(std::vector<Vec3> line, float metres) {
    while (line.size() >= 2 && metres > 0) {
        const Vec3 &a = line[line.size() - 2], &b = line.back();
        const float last = glm::length(glm::vec2(b.x - a.x, b.z - a.z));
        if (last > metres) {
            line.back() = b + (a - b) * (metres / last);
            break;
        }
        metres -= last;
        line.pop_back();
    }
    return line;
}

// The line with a point kGateApproach before each gate (the gates' indices moved along), so that
// only that last stretch to the gate is kept narrow, not the whole way from the point before.
std::vector<std::size_t> MarkGateApproaches(std::vector<Vec3>& line, std::span<const std::size_t> gates) {
    std::vector<Vec3> marked;
    std::vector<std::size_t> moved;
    std::size_t g = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool gate = g < gates.size() && gates[g] == i;
        if (gate && i > 0) {
            const Vec3 back = line[i - 1] - line[i];
            const float length = glm::length(glm::vec2(back.x, back.z));
            if (length > kGateApproach + 3) marked.push_back(line[i] + back * (kGateApproach / length));
        }
        if (gate) moved.push_back(marked.size()), ++g;
        marked.push_back(line[i]);
    }
    line = std::move(marked);
    return moved;
}

HelicopterPlayerControl* PlayerHelicopter() {
    GameUiController* ui = GameUiController::instance.get();
    return ui && ui->HelicopterPlayer ? ui->HelicopterPlayer->GetComponent<HelicopterPlayerControl>() : nullptr;
}

// The gate of the next checkpoint: its foot and the top of its trigger.
HelicopterPilot::Gate GateOf(const engine::GameObject& checkpoint) {
    const engine::Transform& t = checkpoint.transform();
    float top = 0;
    if (const auto* box = checkpoint.GetComponent<engine::BoxCollider>()) top = (box->Center().y + box->Size().y * 0.5f) * t.LossyScale().y;
    return {engine::WorldOrigin::ToCity(t.Position()), engine::WorldOrigin::ToCity(t.Position() + Vec3(0, top, 0)).y};
}

} // namespace

void Autopilot::Travel(engine::VehicleController& car, const Vec3& at, const Vec3& toward) {
    const float heading = Heading(toward - at);
    car.transform().SetPositionAndRotation(engine::WorldOrigin::FromCity(at) + Vec3(0, 0.8f, 0), engine::EulerToQuat({0, heading, 0}));
    if (auto* body = car.GetComponent<engine::RigidBody>()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    car.Settle();
}

void Autopilot::Follow(std::vector<Vec3> line, const RouteFollower::Style& style, bool loop, std::span<const std::size_t> gates) {
    const std::vector<std::size_t> marked = MarkGateApproaches(line, gates);
    const std::size_t from = loop ? roadroute::LoopStart(line) : RouteFollower::kNoLoop;
    std::vector<glm::vec2> room = roadroute::Room(city_, line);
    // Through a checkpoint's gate, not round it: no more room there than the gate has.
    for (std::size_t g : marked)
        for (std::size_t i = g > 0 ? g - 1 : 0; i <= g && i < room.size(); ++i) room[i] = glm::min(room[i], glm::vec2(kGateRoom));
    follower_ = RouteFollower(std::move(line), from, std::move(room));
    style_ = style;
    across_ = Across::Line;
    runUp_.clear();
}

void Autopilot::Drive(engine::VehicleController& car) {
    if (!runUp_.empty()) {
        // Held up too near the trap to come through it fast enough: from the start again.
        const float speed = car.Speed() / 3.6f, wanted = kTrapLeast / 3.6f;
        const Vec3 here = engine::WorldOrigin::ToCity(car.transform().Position());
        const glm::vec2 toTrap(trap_.x - here.x, trap_.z - here.z);
        const bool ahead = glm::dot(toTrap, glm::vec2(car.transform().Forward().x, car.transform().Forward().z)) > 0;
        fastest_ = std::max(fastest_, car.Speed());
        const bool heldUp = car.Speed() < fastest_ - kHeldUp;
        const float distance = glm::length(toTrap);
        if (ahead && heldUp && speed < wanted && distance > kTrapReach &&
            distance < (wanted * wanted - speed * speed) / (2 * kSpeedingUp) + kTrapReach) {
            fastest_ = 0;
            Travel(car, runUp_[0], runUp_[1]);
            follower_ = RouteFollower(runUp_, RouteFollower::kNoLoop, roadroute::Room(city_, runUp_));
        }
    }
    if (across_ == Across::NearMiss) style_.offset = nearMiss_.Offset(car, follower_);
    follower_.Drive(car, style_);
    if (style_.drift) drift_.Hold(car, follower_);
}

void Autopilot::Plan(const RacePoint& point, const Vec3& here, float heading) {
    const int count = static_cast<int>(point.CheckPoints.size());
    RouteFollower::Style style = StyleFor(point.RacePointMode);
    const int next = point.CurrentCheckPoint;
    if (count == 0 || next >= count || !point.CheckPoints[next]) {
        Follow(FreeLine(point.RacePointMode, here, heading), style, true);
        if (point.RacePointMode == Mode::PassNear) across_ = Across::NearMiss;
        planned_ = kFreeRoute;
        return;
    }
    // To the next checkpoint and on to the one after, so the car does not slow down at each.
    std::vector<Vec3> line = roadroute::Between(city_, here, CheckpointAt(point, next));
    std::vector<std::size_t> gates{line.empty() ? 0 : line.size() - 1};
    const bool lapsLeft = point.RacePointMode == Mode::Circuit && point.CircuitLapCount < 2;
    const int after = next + 1 < count ? next + 1 : lapsLeft ? 0 : -1;
    if (after >= 0 && point.CheckPoints[after]) {
        std::vector<Vec3> on = roadroute::Between(city_, CheckpointAt(point, next), CheckpointAt(point, after));
        line.insert(line.end(), on.begin(), on.end());
        gates.push_back(line.size() - 1);
    }
    if (line.empty()) line = {here, CheckpointAt(point, next)}, gates = {1};
    Follow(std::move(line), style, false, gates);
    planned_ = next + count * point.CircuitLapCount;
}

std::vector<Vec3> Autopilot::FreeLine(Mode mode, const Vec3& here, float heading) const {
    // The straightest run down the middle of the road for top speed; any road for the near misses
    // (the traffic circulates round the car wherever it goes) and for drifting through the bends.
    const bool straight = mode == Mode::Speed;
    const auto keep = straight ? roadroute::Keep::Centre : roadroute::Keep::Lane;
    std::vector<Vec3> line;
    for (float way : {0.0f, 180.0f}) {
        line = roadroute::Straightest(city_, here, heading + way, kFreeDrive, false, straight ? kStraightTurn : 91, keep);
        if (roadroute::Length(line) >= kTurnRound) break;
    }
    return line;
}

bool Autopilot::RunAtSpeedTrap(const RacePoint& point, engine::VehicleController& car) {
    const Vec3 at = engine::WorldOrigin::ToCity(point.transform().Position());
    const float heading = Heading(point.transform().Forward());
    // The run-up, driven toward the trap: along the trap's own road where that is long enough to
    // get up to speed on, with no junction to cross at speed where the traffic crosses and queues;
    // otherwise straight on back through the junctions. The longer of the two ways, set down clear
    // of the junction it begins at.
    std::vector<Vec3> runUp;
    float way = heading;
    bool ownRoad = false;
    auto backFrom = [&](float w, float metres) {
        std::vector<Vec3> line = roadroute::Straightest(city_, at, w + 180, metres, false, kRunUpTurn, roadroute::Keep::Centre);
        line.insert(line.begin(), at);
        return CutEnd(std::move(line), kClearOfJunction);
    };
    for (float w : {heading, heading + 180}) {
        std::vector<Vec3> back = backFrom(w, 0);
        const bool own = roadroute::Length(back) >= kRunUpLeast;
        if (!own) back = backFrom(w, kRunUp);
        if (own > ownRoad || (own == ownRoad && roadroute::Length(back) > roadroute::Length(runUp))) runUp = std::move(back), way = w, ownRoad = own;
    }
    if (runUp.size() < 2) return false;
    std::vector<Vec3> line(runUp.rbegin(), runUp.rend());
    // The trap measures the car as it enters: straight on past it, with the room to brake in
    // after it whatever the road does there (a dead end, a bend).
    const float rad = way * engine::Mathf::Deg2Rad;
    line.push_back(at + Vec3(std::sin(rad), 0, std::cos(rad)) * kRunOn);
    Travel(car, line[0], line[1]);
    RouteFollower::Style style;
    style.stopAtEnd = false;
    style.nitro = true;
    style.topSpeed = kTrapSpeed;
    Follow(line, style);
    runUp_ = std::move(line);
    trap_ = at;
    fastest_ = 0;
    planned_ = kNone;
    return true;
}

void Autopilot::FlyHelicopter(const RacePoint& point) {
    HelicopterPlayerControl* helicopter = PlayerHelicopter();
    const int next = point.CurrentCheckPoint;
    if (!helicopter || next >= static_cast<int>(point.CheckPoints.size()) || !point.CheckPoints[next]) return;
    pilot_.FlyTo(*helicopter, GateOf(*point.CheckPoints[next]));
}

void Autopilot::LetGo() {
    if (HelicopterPlayerControl* helicopter = PlayerHelicopter()) pilot_.LetGo(*helicopter);
}

bool Autopilot::PutBack(const RacePoint& point) {
    // The clock restarts at each checkpoint and when the car is put back on the route.
    const bool restarted = point.LastCheckpointContactTimer < sinceCheckpoint_;
    sinceCheckpoint_ = point.LastCheckpointContactTimer;
    return restarted;
}

void Autopilot::PlayMission(const RacePoint& point, engine::VehicleController& car) {
    if (point.RacePointMode == Mode::Helicopter) {
        FlyHelicopter(point);
        return;
    }
    if (point.RacePointMode == Mode::CopChase) {
        chase_.Drive(car, follower_);
        return;
    }
    const Vec3 here = engine::WorldOrigin::ToCity(car.transform().Position());
    const int count = static_cast<int>(point.CheckPoints.size());
    const int wanted = count > 0 && point.CurrentCheckPoint < count ? point.CurrentCheckPoint + count * point.CircuitLapCount : kFreeRoute;
    const bool putBack = PutBack(point);
    if (putBack || planned_ != wanted || follower_.OffRoute() > kOffLine || (planned_ == kFreeRoute && follower_.Arrived()))
        Plan(point, here, Heading(car.transform().Forward()));
    Drive(car);
}
