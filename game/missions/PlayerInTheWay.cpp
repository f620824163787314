#include "game/missions/PlayerInTheWay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/GameControl.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

using engine::Vec3;

namespace {

constexpr float kLane = 2.6f;  // metres off the path: two half car widths and a little room
constexpr float kClear = 6.5f; // metres between the centres where the agent stops: two half lengths and a gap
constexpr engine::LayerMask kPlayerLayer = 1u << 8;
constexpr float kRoom = 0.4f; // metres left between the body and the player's car
constexpr float kJump = 5;    // metres: a longer step puts the body there without pushing anything

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

} // namespace

float SpeedClearOfPlayer(const engine::NavMeshAgent& agent, float speed) {
    const GameControl* car = GameControl::instance.get();
    if (!car || !agent.HasPath() || agent.acceleration <= 0.0f) return speed;
    const Vec3 player = Flat(car->transform().Position());
    const auto* body = car->GetComponent<engine::RigidBody>();
    const Vec3 playerVelocity = body ? Flat(body->Velocity()) : Vec3(0.0f);
    // Braking at half the agent's acceleration, which it can always follow.
    const float reach = kClear + speed * speed / agent.acceleration + kLane;
    const std::vector<Vec3> corners = agent.PathCorners();
    float along = 0.0f;
    for (size_t i = 1; i < corners.size() && along < reach; ++i) {
        const Vec3 from = Flat(corners[i - 1]), leg = Flat(corners[i]) - from;
        const float length = glm::length(leg);
        if (length <= 0.0f) continue;
        const Vec3 ahead = leg / length;
        const float t = glm::dot(player - from, ahead);
        if (t >= 0.0f && t <= length && glm::length(player - (from + ahead * t)) < kLane) {
            const float gap = std::max(0.0f, along + t - kClear);
            return std::min(speed, std::max(0.0f, glm::dot(playerVelocity, ahead)) + std::sqrt(agent.acceleration * gap));
        }
        along += length;
    }
    return speed;
}

// The body swept as a sphere of its half width from its centre; its nose lies a half length out.
Vec3 StepClearOfPlayer(const engine::BoxCollider& box, const Vec3& from, const Vec3& to) {
    const engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    const Vec3 move = to - from;
    const float length = glm::length(move);
    if (!world || length <= 0.0f || length > kJump) return to;
    const Vec3 direction = move / length, half = box.Size() * box.transform().LossyScale() * 0.5f;
    const float radius = std::min(half.x, half.z), nose = std::max(half.x, half.z) - radius + kRoom;
    const Vec3 centre = box.transform().TransformPoint(box.Center());
    const auto hit = world->SphereCast(centre, radius, direction, length + nose, kPlayerLayer);
    return hit ? from + direction * std::max(0.0f, hit->distance - nose) : to;
}
