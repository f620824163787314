// Traffic around a player who drives a loop through the real city: the pool stays on the roads,
// above the ground, out of the buildings and finite. TRAFFIC_SOAK_MINUTES sets the simulated
// length (CI runs a short one); the re-placements per minute are reported.
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/RigidBody.h"
#include "game/world/RoadNetworkBuilder.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"
#include "ShippedCity.h"
#include "support/MainSceneTest.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The waypoints of a drive through the network, in city coordinates: along a road, across each
// junction onto the next road end, some roads long, then back the same way.
std::vector<engine::Vec3> LoopThroughCity(engine::GameObject& roads, int roadCount) {
    std::vector<engine::Vec3> path;
    engine::Transform* road = roads.transform().GetChild(0);
    bool forward = true;
    for (int r = 0; r < roadCount && road; ++r) {
        const int n = road->ChildCount();
        for (int i = 0; i < n; ++i) path.push_back(engine::WorldOrigin::ToCity(road->GetChild(forward ? i : n - 1 - i)->Position()));
        engine::Transform* end = road->GetChild(forward ? n - 1 : 0);
        auto* point = end->gameObject().GetComponent<WaypointConnectPoint>();
        WaypointConnector* junction = point ? point->WaysConnector.get() : nullptr;
        road = nullptr;
        if (!junction) break;
        for (engine::Transform* next : junction->ConnectPoint)
            if (next != end && next->Parent() != end->Parent()) {
                road = next->Parent();
                forward = next->GetSiblingIndex() == 0;
                break;
            }
    }
    std::vector<engine::Vec3> back(path.rbegin(), path.rend());
    path.insert(path.end(), back.begin() + 1, back.end());
    return path;
}

bool InsideABuilding(const engine::Vec3& p) {
    for (const BuildingData& b : ShippedCity().buildings) {
        const float a = -b.yaw * engine::Mathf::Deg2Rad;
        const glm::vec2 d(p.x - b.center.x, p.z - b.center.y);
        const glm::vec2 local(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
        if (std::fabs(local.x) < b.size.x * 0.5f - 0.5f && std::fabs(local.y) < b.size.y * 0.5f - 0.5f) return true;
    }
    return false;
}

class TrafficSoak : public MainSceneTest {};

} // namespace

TEST_F(TrafficSoak, ThePoolKeepsToTheRoadsAroundAPlayerDrivingALoop) {
    const char* minutesEnv = std::getenv("TRAFFIC_SOAK_MINUTES");
    const float minutes = minutesEnv ? std::strtof(minutesEnv, nullptr) : 0.25f;
    TrafficControl& traffic = *TrafficControl::instance;
    engine::GameObject* roads = nullptr;
    for (const auto& o : game.Engine().Objects())
        if (o->Name() == "Roads") roads = o.get();
    ASSERT_NE(roads, nullptr);
    const std::vector<engine::Vec3> loop = LoopThroughCity(*roads, 12);
    ASSERT_GT(loop.size(), 10u);

    // The player's car drives the loop at city speed, carried along it (the world re-centres on it
    // as it goes).
    auto* body = Car().GetComponent<engine::RigidBody>();
    body->SetIsKinematic(true);
    constexpr float kPlayerSpeed = 13; // m/s
    size_t next = 1;
    engine::Vec3 at = loop[0] + engine::Vec3(0, 0.6f, 0);

    std::map<const engine::GameObject*, float> offRoad; // seconds off the roads, running
    float worstOffRoad = 0;
    const int replacedBefore = traffic.Replacements();
    const int steps = static_cast<int>(minutes * 60 / SceneHarness::kStep);
    for (int s = 0; s < steps; ++s) {
        engine::Vec3 target = loop[next] + engine::Vec3(0, 0.6f, 0);
        engine::Vec3 towards = target - at;
        const float step = kPlayerSpeed * SceneHarness::kStep;
        if (glm::length(towards) <= step) {
            at = target;
            next = (next + 1) % loop.size();
        } else {
            at += towards / glm::length(towards) * step;
            Car().transform().SetPositionAndRotation(engine::WorldOrigin::FromCity(at), engine::LookRotation(towards));
        }
        game.Step();
        if (s % 30 != 0) continue; // checked twice a second
        for (const auto& car : traffic.SpawnedTrafficCars) {
            const auto* control = car->GetComponent<TrafficCarControl>();
            if (!control->Target) continue;
            const engine::Transform& t = car->transform();
            const engine::Vec3 p = engine::WorldOrigin::ToCity(t.Position());
            const engine::Quat q = t.Rotation();
            ASSERT_TRUE(engine::IsFinite(p) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
                << car->Name();
            EXPECT_GT(p.y, -3.0f) << car->Name() << " fell through the ground";
            EXPECT_FALSE(InsideABuilding(p)) << car->Name() << " at " << p.x << ", " << p.z;
            float& off = offRoad[car.get()];
            off = ShippedSurface().Contains({p.x, p.z}) || control->ComeFromSpawner ? 0.0f : off + 0.5f;
            worstOffRoad = std::max(worstOffRoad, off);
        }
    }
    // Off the roads, a car is handed back within the stuck guard's 3 s or the next distance check.
    EXPECT_LE(worstOffRoad, 6.0f);
    const float perMinute = static_cast<float>(traffic.Replacements() - replacedBefore) / minutes;
    RecordProperty("replacementsPerMinute", std::to_string(perMinute));
    std::printf("traffic soak: %.1f simulated minutes, %d cars on the roads, %.1f re-placements per minute, longest off the roads %.1f s, "
                "%d re-centrings\n",
                minutes, traffic.ActiveTrafficCars(), perMinute, worstOffRoad, engine::WorldOrigin::ShiftCount());
}
