#include "game/world/TrafficCarControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/TrafficControl.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kDriveTorquePerSecond = 1e12f; // N·m per second of step: grip alone bounds the push
constexpr float kBrakeTorque = 2e12f;          // N·m
constexpr float kWheelMeshDistance = 80;       // metres from the player
constexpr float kLeftBehindDistance = 260;     // metres from the player
constexpr float kComboSpeed = 60;              // km/h of the player
constexpr float kAngleNoise = 1e-3f;           // degrees
constexpr float kClearMargin = 0.4f;           // metres kept free around a car being put down
constexpr float kGlideHeading = 20;            // degrees off the way to its lane point a car may head to glide
constexpr float kGlideTilt = 8;                // degrees of pitch or roll a car may have to glide
constexpr float kGlideAside = 2.5f;            // metres beside its lane a car may be to glide
constexpr float kSettledSpeed = 0.1f;          // m/s up or down a car may have to glide
constexpr float kSettleTime = 1;               // seconds on its wheels after a placing before a glide

// Our tyres lose their side grip while they spin, so the drive is held to what the tyre carries
// below its peak: the push is still bounded only by grip, and the front wheels keep steering.
constexpr float kDriveGripShare = 0.8f;

float GripTorque(const engine::WheelCollider& wheel) {
    engine::WheelHit hit;
    if (!wheel.GetGroundHit(hit)) return 0;
    return kDriveGripShare * hit.force * wheel.forwardFriction.Peak() * wheel.radius * wheel.transform().LossyScale().y;
}

// The player's or a traffic car's body, when that collider is one of its solids. Our own events
// also come from our chassis meeting another car's brake zone, and from two zones meeting: those
// are not a car in our way.
engine::GameObject* CarBody(engine::Collider& other) {
    if (other.IsTrigger()) return nullptr;
    engine::RigidBody* body = other.AttachedRigidbody();
    engine::GameObject& o = body ? body->gameObject() : other.gameObject();
    return o.CompareTag("Player") || o.CompareTag(kTrafficCarTag) ? &o : nullptr;
}

} // namespace

LaneGeometry LaneFor(int line, float M) {
    return {4.0f * static_cast<float>(line) + 2.6f, M + M * 0.25f * static_cast<float>(line)};
}

WaypointConnectPoint* RoadStart(const Transform& waypoint) {
    Transform* road = waypoint.Parent();
    Transform* first = road && road->ChildCount() > 0 ? road->GetChild(0) : nullptr;
    return first ? first->gameObject().GetComponent<WaypointConnectPoint>() : nullptr;
}

void TrafficCarControl::Start() {
    ASources = GetComponentInChildren<engine::AudioSource>();
    RB = GetComponent<engine::RigidBody>();
    Transform* parent = FollowObjectsParent ? &FollowObjectsParent->transform() : nullptr;
    FollowObj = engine::GameObject::Create(gameObject().Name() + " FollowObj", parent);
    FollowPoint = engine::GameObject::Create("FollowPoint", &FollowObj->transform());
    if (Wheels.size() >= 2 && Wheels[0] && Wheels[1]) {
        frFriction = Wheels[0]->forwardFriction;
        flFriction = Wheels[1]->forwardFriction;
    }
}

void TrafficCarControl::OnEnable() { InvokeRepeating("DistanceControlToPlayer", 0, 2); }

void TrafficCarControl::OnDisable() { CancelInvoke("DistanceControlToPlayer"); }

void TrafficCarControl::FixedUpdate() {
    CarLifeTime += engine::Time::deltaTime();
    const TrafficControl* manager = TrafficControl::instance.get();
    const bool far = manager && manager->WheelsDistance > 0 &&
                     glm::distance(manager->transform().Position(), transform().Position()) > manager->WheelsDistance;
    if (distant_ && (!far || ComeFromSpawner)) SetGliding(false, ComeFromSpawner ? Vec3(0) : transform().Forward() * (TrafficCarSpeed / 3.6f));
    else if (!distant_ && far && !ComeFromSpawner && ReadyToGlide()) SetGliding(true, Vec3(0));
    if (distant_) Glide(manager->DistantSpeed);
    else CarMove();
    TargetControl();
    if (ComboTrigger) {
        const CarAssistant* player = CarAssistant::instance.get();
        ComboTrigger->SetActive(player && player->Speed > kComboSpeed);
    }
}

void TrafficCarControl::CarMove() {
    if (!Target || !FollowObj || !FollowPoint || !LookAtObject || Wheels.size() < 2 || !Wheels[0] || !Wheels[1]) return;
    const float dt = engine::Time::deltaTime();
    Transform& self = transform();

    const Vec3 steerPoint = LanePoint();
    Transform& look = LookAtObject->transform();
    look.LookAt({steerPoint.x, self.Position().y, steerPoint.z});

    engine::WheelCollider& fr = *Wheels[0];
    engine::WheelCollider& fl = *Wheels[1];
    const float drive = dt * kDriveTorquePerSecond * static_cast<float>(GasPressed);
    fr.motorTorque = std::min(drive, GripTorque(fr));
    fl.motorTorque = std::min(drive, GripTorque(fl));
    fr.brakeTorque = fl.brakeTorque = static_cast<float>(1 - GasPressed) * kBrakeTorque;
    fr.steerAngle = engine::Mathf::SignedAngle(look.LocalEulerAngles().y);
    fl.steerAngle = fr.steerAngle;

    if (DistanceToPlayer < kWheelMeshDistance && WheelTransform.size() >= 4 && WheelTransform[0]) {
        Transform& front = WheelTransform[0]->transform();
        front.LookAt({steerPoint.x, front.Position().y, steerPoint.z});
        Vec3 local = front.LocalEulerAngles();
        local.y = engine::Mathf::Clamp(engine::Mathf::SignedAngle(local.y), -30.0f, 30.0f);
        front.SetLocalEulerAngles(local);
        front.Rotate(engine::kRight, -2000 * TrafficCarSpeed * dt);
        const Vec3 spun = front.LocalEulerAngles();
        if (WheelTransform[1]) WheelTransform[1]->transform().SetLocalEulerAngles(spun);
        for (int i = 2; i < 4; ++i)
            if (WheelTransform[i]) WheelTransform[i]->transform().SetLocalEulerAngles({spun.x, 0, 0});
    }

    // Upright guard: a car tipped past 30° of pitch or 20° of roll is set straight and re-placed.
    // Angles read back from a rotation carry float noise, so a car at exactly the limit stays.
    Vec3 attitude = self.EulerAngles();
    if (attitude.x > 30 + kAngleNoise && attitude.x < 330 - kAngleNoise) {
        attitude.x = 0;
        self.SetEulerAngles(attitude);
        ReRoute();
    }
    attitude = self.EulerAngles();
    if (attitude.z > 20 + kAngleNoise && attitude.z < 340 - kAngleNoise) {
        attitude.z = 0;
        self.SetEulerAngles(attitude);
        ReRoute();
    }

    TrafficCarSpeed = RB ? glm::length(RB->Velocity()) * 3.6f : 0.0f;
    if (ASources) ASources->SetPitch(TrafficCarSpeed / 60 + 1);

    const float stiffness = SpeedBoost ? 10.0f : 4.0f;
    frFriction.stiffness = flFriction.stiffness = stiffness;
    fr.forwardFriction = frFriction;
    fl.forwardFriction = flFriction;

    SpeedGuard(dt);
}

Vec3 TrafficCarControl::LanePoint() {
    Transform& follow = FollowObj->transform();
    Vec3 euler = Target->EulerAngles();
    if (OppositeWay) euler.y += 180;
    follow.SetPositionAndRotation(Target->Position(), engine::EulerToQuat(euler));
    Transform& point = FollowPoint->transform();
    point.SetLocalPosition({LineOffset + MoreDistanceToCenterValue, 0, 0});
    return point.Position();
}

// Time below 2 km/h adds up across moving spells until the guard fires.
void TrafficCarControl::SpeedGuard(float dt) {
    if (TrafficCarSpeed < 2) SpeedControlTimer += dt;
    if (SpeedControlTimer > 3) {
        SpeedControlTimer = 0;
        ReRoute();
    }
}

// Only a car settled on all its wheels, near upright, on its lane and heading along it glides: a
// knocked or strayed car stays on wheels until it is back or the manager re-places it.
bool TrafficCarControl::ReadyToGlide() {
    if (!RB || RB->IsKinematic() || !Target || !FollowObj || !FollowPoint) return false;
    // Its ride height is known only once it has come to rest on its springs.
    if (CarLifeTime < kSettleTime || std::abs(RB->Velocity().y) > kSettledSpeed) return false;
    for (const engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>()) {
        engine::WheelHit hit;
        if (!wheel->GetGroundHit(hit)) return false;
    }
    const Vec3 attitude = transform().EulerAngles();
    const auto tilted = [](float a) { return std::abs(engine::Mathf::SignedAngle(a)) > kGlideTilt; };
    if (tilted(attitude.x) || tilted(attitude.z)) return false;
    const Vec3 at = transform().Position();
    const Vec3 lane = LanePoint();
    Vec3 ahead = lane - at;
    ahead.y = 0;
    Vec3 heading = transform().Forward();
    heading.y = 0;
    if (glm::length(ahead) < 1e-3f || glm::length(heading) < 1e-3f ||
        glm::dot(glm::normalize(ahead), glm::normalize(heading)) < std::cos(glm::radians(kGlideHeading)))
        return false;
    if (std::abs(glm::dot(at - lane, FollowObj->transform().Right())) > kGlideAside) return false;
    rideHeight_ = at.y - lane.y;
    return true;
}

void TrafficCarControl::SetGliding(bool on, const Vec3& velocity) {
    distant_ = on;
    for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) wheel->SetEnabled(!on);
    RB->SetIsKinematic(on);
    if (on) return;
    RB->SetVelocity(velocity);
    RB->SetAngularVelocity(Vec3(0));
}

// Straight at the lane point at the given speed, held by the brake zone like on wheels, at its
// ride height over the waypoints (they lie on the road).
void TrafficCarControl::Glide(float kmh) {
    if (!Target || !FollowObj || !FollowPoint) return;
    const float dt = engine::Time::deltaTime();
    Transform& self = transform();
    Vec3 at = self.Position();
    const Vec3 lane = LanePoint();
    Vec3 to = lane - at;
    to.y = 0;
    const float length = glm::length(to);
    TrafficCarSpeed = kmh * static_cast<float>(GasPressed);
    Vec3 euler = self.EulerAngles();
    if (length > 1e-3f) {
        at += to * (std::min(TrafficCarSpeed / 3.6f * dt, length) / length);
        euler = {0, glm::degrees(std::atan2(to.x, to.z)), 0};
    }
    at.y = lane.y + rideHeight_;
    self.SetPositionAndRotation(at, engine::EulerToQuat(euler));
    if (ASources) ASources->SetPitch(TrafficCarSpeed / 60 + 1);
    SpeedGuard(dt);
}

void TrafficCarControl::TargetControl() {
    if (ComeFromSpawner && Target && FollowObj && FollowPoint) {
        // Only the steering point: the guards of a whole CarMove could send the car to another
        // waypoint here, and it would be put down beside the old one heading for the new.
        LanePoint();
        const Transform& point = FollowPoint->transform();
        if (!SpotIsClear(point)) {
            ReRoute(); // another waypoint; put down at a later step
            return;
        }
        if (RB) RB->SetIsKinematic(true);
        transform().SetPositionAndRotation(point.Position(), point.Rotation());
        if (RB) {
            RB->SetIsKinematic(false);
            RB->SetVelocity(Vec3(0));
            RB->SetAngularVelocity(Vec3(0));
        }
        ComeFromSpawner = false;
    }
    if (!Target) return;
    if ((CurrentWayPoint > 0 && CurrentWayPoint < CurrentWaypointParentChildCount) || ComeFromConnector) {
        TargetChange();
        return;
    }
    if (Target->gameObject().GetComponent<WaypointConnectPoint>()) {
        ConnectingNewRoad(*Target);
        return;
    }
    ReRoute(); // a dead end
}

void TrafficCarControl::TargetChange() {
    Distance = glm::distance(transform().Position(), Target->Position());
    if (Distance >= MoreDistanceToCenterValue + 4.0f * static_cast<float>(CurrentLine) + 6.0f) return;
    CurrentWayPoint = engine::Mathf::Clamp(CurrentWayPoint + (OppositeWay ? -1 : 1), 0, CurrentWaypointParentChildCount);
    if (Transform* road = Target->Parent()) Target = road->GetChild(CurrentWayPoint);
    ComeFromConnector = false;
}

void TrafficCarControl::ConnectingNewRoad(Transform& OldTarget) {
    ComeFromConnector = true;
    auto* end = OldTarget.gameObject().GetComponent<WaypointConnectPoint>();
    CurrentConnector = end ? end->WaysConnector.get() : nullptr;
    // A junction that names no other road end leaves the car nowhere to go: hand it back.
    const auto& ends = CurrentConnector ? CurrentConnector->ConnectPoint : std::vector<Transform*>{};
    const bool otherEnd = std::any_of(ends.begin(), ends.end(), [&](Transform* p) { return p && p != &OldTarget; });
    if (!otherEnd) {
        ComeFromConnector = false;
        ReRoute();
        return;
    }
    do {
        RandomConnectPointNo = engine::Random::Range(0, static_cast<int>(ends.size()));
    } while (!ends[RandomConnectPointNo] || ends[RandomConnectPointNo] == &OldTarget);
    Transform& next = *ends[RandomConnectPointNo];
    auto* point = next.gameObject().GetComponent<WaypointConnectPoint>();
    OppositeWay = !(point && point->FirstWaypoint);
    Target = &next;
    CurrentWayPoint = next.GetSiblingIndex();
    CurrentWaypointParentChildCount = next.Parent() ? next.Parent()->ChildCount() - 1 : 0;
    GasPressed = 1;
    const WaypointConnectPoint* start = RoadStart(next);
    if (start && !start->TwoLineWay) CurrentLine = 0;
    SetLane(CurrentLine, next);
}

void TrafficCarControl::SetLane(int line, const Transform& roadWaypoint) {
    const WaypointConnectPoint* start = RoadStart(roadWaypoint);
    const LaneGeometry lane = LaneFor(line, start ? start->MoreDistanceToCenter : 0.0f);
    CurrentLine = line;
    LineOffset = lane.LineOffset;
    MoreDistanceToCenterValue = lane.MoreDistanceToCenterValue;
}

void TrafficCarControl::DistanceControlToPlayer() {
    const TrafficControl* manager = TrafficControl::instance.get();
    if (!manager) return;
    DistanceToPlayer = glm::distance(manager->transform().Position(), transform().Position());
    if (DistanceToPlayer > kLeftBehindDistance) ReRoute();
}

// Whether the car's footprint, put down at that pose, is free of every other moving body (the
// player, other traffic): a few spheres of its width along its length, a little longer than it.
bool TrafficCarControl::SpotIsClear(const Transform& spot) const {
    const engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!world || !RB) return true;
    Vec3 half(1.0f, 0.5f, 2.5f);
    Vec3 centre(0.0f, 0.5f, 0.0f);
    for (const engine::Collider* part : RB->Colliders())
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(part)) {
            half = box->Size() * part->transform().LossyScale() * 0.5f;
            centre = box->Center() * part->transform().LossyScale();
            break;
        }
    const float radius = half.x + kClearMargin;
    const float reach = std::max(half.z + kClearMargin - radius, 0.0f);
    const int spheres = 1 + 2 * static_cast<int>(std::ceil(reach / radius));
    for (int i = 0; i < spheres; ++i) {
        const float along = spheres == 1 ? 0.0f : -reach + 2.0f * reach * static_cast<float>(i) / static_cast<float>(spheres - 1);
        const Vec3 at = spot.TransformPoint(centre + Vec3(0.0f, 0.0f, along));
        for (const engine::Collider* c : world->OverlapSphere(at, radius)) {
            const engine::RigidBody* body = c->AttachedRigidbody();
            if (body && body != RB && !body->IsKinematic()) return false;
        }
    }
    return true;
}

void TrafficCarControl::ReRoute() {
    if (TrafficControl* manager = TrafficControl::instance.get()) manager->TrafficCarChangeRoute(transform());
}

engine::Vec3 TrafficCarControl::Velocity() const {
    if (distant_) return transform().Forward() * (TrafficCarSpeed / 3.6f);
    return RB ? RB->Velocity() : engine::Vec3(0.0f);
}

bool TrafficCarControl::WaitsFor(const engine::GameObject& car) const {
    // Each car looked at once: in a jam many rows of cars stand for the same few.
    std::vector<const TrafficCarControl*> seen{this}, open{this};
    while (!open.empty()) {
        const TrafficCarControl* c = open.back();
        open.pop_back();
        if (c->GasPressed != 0) continue;
        for (const engine::Ref<engine::GameObject>& o : c->brakedFor_) {
            if (!o) continue;
            if (o.get() == &car) return true;
            const auto* next = o->GetComponent<TrafficCarControl>();
            if (next && std::find(seen.begin(), seen.end(), next) == seen.end()) {
                seen.push_back(next);
                open.push_back(next);
            }
        }
    }
    return false;
}

// A car that already stands for us, or for one that stands for us, would wait for us for ever
// while we wait for it: we go first.
void TrafficCarControl::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* car = CarBody(other);
    if (!car) return;
    if (const auto* ahead = car->GetComponent<TrafficCarControl>(); ahead && ahead->WaitsFor(gameObject())) return;
    if (GasPressed != 0) brakedFor_.clear();
    brakedFor_.emplace_back(car);
    GasPressed = 0;
}

// The first of the cars we stand for to leave releases the brake.
void TrafficCarControl::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* car = CarBody(other);
    if (!car || std::find(brakedFor_.begin(), brakedFor_.end(), car) == brakedFor_.end()) return;
    brakedFor_.clear();
    GasPressed = 1;
}
