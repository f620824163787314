// The navigation mesh shipped with the city, as the AI racers, companions and the map route use it.
#include "ShippedCity.h"

#include "game/world/CityLoader.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::NavMesh;
using engine::NavPathStatus;

// Each call loads the mesh anew and gives the caller ownership. A failed load is recorded as a
// test failure with the loader's own message, and null comes back.
std::unique_ptr<NavMesh> LoadShippedNavMesh() {
    std::string error;
    auto loaded = LoadCityNavMesh(kShippedCityFile, ShippedCity(), error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded;
}

// Loaded on first use and then shared by the tests that only query it. The agent test calls
// LoadShippedNavMesh() instead, because it has to hand a mesh over to its engine's system.
const NavMesh& ShippedNavMesh() {
    static const std::unique_ptr<NavMesh> mesh = LoadShippedNavMesh();
    return *mesh;
}

// Drops the height: world z becomes the y of the result, so lengths taken from it are plan
// distances and a height difference between a point and the mesh does not count.
glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

TEST(CityNavMesh, PathBetweenTheTwoFarthestSpawnPointsStaysOnTheRoads) {
    const auto& spawns = ShippedCity().spawnPoints;
    std::size_t a = 0, b = 0;
    // Visits each pair once. Both indices start at 0, a distance of zero, so the first pair of
    // distinct positions replaces them; the strict comparison keeps the earlier pair on a tie.
    for (std::size_t i = 0; i < spawns.size(); ++i)
        for (std::size_t j = i + 1; j < spawns.size(); ++j)
            if (glm::length(Flat(spawns[i].position - spawns[j].position)) >
                glm::length(Flat(spawns[a].position - spawns[b].position))) {
                a = i;
                b = j;
            }
    ASSERT_GT(glm::length(Flat(spawns[a].position - spawns[b].position)), 1000.0f);

    std::vector<glm::vec3> corners;
    ASSERT_EQ(ShippedNavMesh().CalculatePath(spawns[a].position, spawns[b].position, corners), NavPathStatus::Complete);
    // Three corners mean at least one bend, so the path is more than a single line between the two
    // spawn points.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::length(Flat(corners.front() - spawns[a].position)), 1.0f);
    EXPECT_LT(glm::length(Flat(corners.back() - spawns[b].position)), 1.0f);
    const RoadSurface& surface = ShippedSurface();
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const glm::vec2 p = Flat(corners[i]), q = Flat(corners[i + 1]);
        // Samples lie less than about a metre apart: a leg of 10.4 m gives 11 steps of 0.95 m. The
        // added 1 also keeps the divisor from being zero on a leg of no length.
        const int steps = static_cast<int>(glm::length(q - p)) + 1;
        for (int k = 0; k <= steps; ++k) {
            const glm::vec2 x = p + (q - p) * (static_cast<float>(k) / static_cast<float>(steps));
            ASSERT_TRUE(surface.Contains(x)) << "leg " << i << " leaves the road at " << x.x << ", " << x.y;
        }
    }
}

TEST(CityNavMesh, EverySpawnPointMissionSiteAndDestinationIsReachable) {
    const CityData& city = ShippedCity();
    const glm::vec3 from = city.spawnPoints.front().position;
    std::vector<std::pair<std::string, glm::vec3>> targets;
    for (std::size_t i = 0; i < city.spawnPoints.size(); ++i)
        targets.push_back({"spawn point " + std::to_string(i), city.spawnPoints[i].position});
    for (const NamedPose& p : city.missionSites) targets.push_back({p.name, p.pose.position});
    for (const NamedPose& p : city.destinations) targets.push_back({p.name, p.pose.position});
    std::vector<glm::vec3> corners;
    for (const auto& [name, at] : targets) {
        EXPECT_EQ(ShippedNavMesh().CalculatePath(from, at, corners), NavPathStatus::Complete) << name;
        // Keeps back() from being called on an empty vector; the expectation above has already
        // recorded a path that is not complete.
        if (corners.empty()) continue;
        // Looser than the 1 m of the test above, so a site set somewhat beside the drivable
        // surface still passes.
        EXPECT_LT(glm::length(Flat(corners.back() - at)), 8.0f) << name;
    }
}

TEST(CityNavMesh, TheRailwayUnderTheOverpassIsNotDrivable) {
    const CityData& city = ShippedCity();
    ASSERT_FALSE(city.bridges.empty());
    const BoxData& deck = city.bridges.front().deck.front();
    glm::vec3 onMesh;
    // The height of the point found tells the deck from the ground: the query starts just over the
    // middle of the deck box, and a hit at or below 5 m fails.
    ASSERT_TRUE(ShippedNavMesh().SamplePosition(deck.center + glm::vec3(0, 0.6f, 0), onMesh));
    EXPECT_GT(onMesh.y, 5.0f) << "the mesh runs over the deck";
    EXPECT_FALSE(ShippedNavMesh().SamplePosition({deck.center.x, 0.0f, deck.center.z}, onMesh)) << "and not under it";
}

// A straight, level stretch of road at least `length` long: its start and its end.
bool StraightStretch(float length, glm::vec3& from, glm::vec3& to) {
    for (const RoadData& road : ShippedCity().roads) {
        const auto& w = road.waypoints;
        for (std::size_t i = 0; i < w.size(); ++i)
            for (std::size_t j = i + 1; j < w.size(); ++j) {
                const glm::vec2 a = Flat(w[i]), chord = Flat(w[j]) - a;
                // For each start the end moves on until the chord is long enough, so the first
                // candidate tested is the shortest that will do.
                if (glm::length(chord) < length) continue;
                bool straight = true;
                for (std::size_t k = i; k <= j; ++k) {
                    const glm::vec2 d = Flat(w[k]) - a;
                    // The cross product divided by the chord's length is the waypoint's distance
                    // from the chord's line. With a chord of (0, 300) and a waypoint at (0.4, 150)
                    // that is 120 / 300 = 0.4 m, which passes. The height must be exactly 0.
                    straight &= std::abs(d.x * chord.y - d.y * chord.x) / glm::length(chord) < 0.5f && w[k].y == 0.0f;
                }
                // A bend ends the search from this start; the next waypoint is tried as the start
                // instead.
                if (!straight) break;
                from = w[i];
                // Cuts the chord to exactly the length asked for, since the waypoint found may lie
                // farther on and the travel time is worked out from that length.
                to = w[i] + glm::vec3(chord.x, 0.0f, chord.y) * (length / glm::length(chord));
                return true;
            }
    }
    return false;
}

TEST(CityNavMesh, AnAgentAtSpeed20Covers300MetresInTheTimeThatSpeedGivesTurningNoFaster) {
    glm::vec3 from, to;
    ASSERT_TRUE(StraightStretch(300.0f, from, to));
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::NavMeshSystem>(LoadShippedNavMesh()));
    engine::GameObject* racer = engine::GameObject::Create("racer");
    racer->transform().SetPosition(from);
    const glm::vec3 along = glm::normalize(to - from);
    // It starts facing across the road, so it must turn as it sets off.
    racer->transform().SetEulerAngles({0.0f, std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg + 90.0f, 0.0f});
    auto* agent = racer->AddComponent<engine::NavMeshAgent>();
    agent->speed = 20.0f;
    agent->angularSpeed = 120.0f;
    agent->acceleration = 40.0f;
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(to));

    constexpr float dt = 1.0f / 60.0f;
    float time = 0.0f, yaw = racer->transform().EulerAngles().y, fastestTurn = 0.0f;
    // The limit of 60 simulated seconds makes an agent that never arrives fail the checks below
    // instead of hanging the test.
    while (agent->HasPath() && time < 60.0f) {
        engine.Frame(dt);
        time += dt;
        const float now = racer->transform().EulerAngles().y;
        // DeltaAngle takes the short way round, so a yaw going from 359 to 1 degree counts as 2
        // degrees, not 358.
        fastestTurn = std::max(fastestTurn, std::abs(engine::Mathf::DeltaAngle(yaw, now)) / dt);
        yaw = now;
    }
    EXPECT_LT(glm::length(Flat(racer->transform().Position() - to)), 0.1f);
    // 300 m at 20 m/s, plus half a second each to reach full speed and to brake from it.
    const float expected = 300.0f / agent->speed + agent->speed / agent->acceleration;
    // 300 / 20 + 20 / 40 = 15.5 s. Each ramp lasts 0.5 s but covers only 5 m, so it costs 0.25 s
    // more than full speed would.
    EXPECT_NEAR(time, expected, 0.3f);
    EXPECT_LE(fastestTurn, agent->angularSpeed + 0.1f);
    EXPECT_GT(fastestTurn, agent->angularSpeed - 1.0f) << "it did have to turn";
    EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg), 0.0f, 1.0f);
}

} // namespace
