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

#include <cmath>

using engine::Vec3;
using Mode = RacePoint::Mode;

namespace {

constexpr float kOffLine = 30;        // metres from the line that ask for a new one
constexpr float kFreeDrive = 6000;    // metres of road planned for the modes without checkpoints
constexpr float kStraightTurn = 25;   // degrees a straight may bend at a junction
constexpr float kGateRoom = 4.75f;    // metres from a checkpoint's middle to its posts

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
        s.topSpeed = 100;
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
    const std::size_t from = loop ? roadroute::LoopStart(line) : RouteFollower::kNoLoop;
    std::vector<glm::vec2> room = roadroute::Room(city_, line);
    // Through a checkpoint's gate, not round it: no more room there than the gate has.
    for (std::size_t g : gates)
        for (std::size_t i = g > 0 ? g - 1 : 0; i <= g && i < room.size(); ++i) room[i] = glm::min(room[i], glm::vec2(kGateRoom));
    follower_ = RouteFollower(std::move(line), from, std::move(room));
    style_ = style;
}

void Autopilot::Plan(const RacePoint& point, const Vec3& here, float heading) {
    const int count = static_cast<int>(point.CheckPoints.size());
    RouteFollower::Style style = StyleFor(point.RacePointMode);
    const int next = point.CurrentCheckPoint;
    if (count == 0 || next >= count || !point.CheckPoints[next]) {
        // No checkpoints: the roads themselves. The straightest run for top speed, the big roads
        // with their traffic for near misses, any road with bends for drifting.
        const bool straight = point.RacePointMode == Mode::Speed;
        const bool big = point.RacePointMode != Mode::DriftFree;
        Follow(roadroute::Straightest(city_, here, heading, kFreeDrive, big, straight ? kStraightTurn : 91), style, true);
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

void Autopilot::FlyHelicopter(const RacePoint& point) {
    HelicopterPlayerControl* helicopter = PlayerHelicopter();
    const int next = point.CurrentCheckPoint;
    if (!helicopter || next >= static_cast<int>(point.CheckPoints.size()) || !point.CheckPoints[next]) return;
    pilot_.FlyTo(*helicopter, GateOf(*point.CheckPoints[next]));
}

void Autopilot::LetGo() {
    if (HelicopterPlayerControl* helicopter = PlayerHelicopter()) pilot_.LetGo(*helicopter);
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
    if (planned_ != wanted || follower_.OffRoute() > kOffLine || (planned_ == kFreeRoute && follower_.Arrived()))
        Plan(point, here, Heading(car.transform().Forward()));
    follower_.Drive(car, style_);
}
