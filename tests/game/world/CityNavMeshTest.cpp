// The navigation mesh shipped with the city, as the AI racers, companions and the map route use it.
#include "ShippedCity.h"

#include "engine/nav/NavMesh.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::NavMesh;
using engine::NavPathStatus;

const NavMesh& ShippedNavMesh() {
    static const std::unique_ptr<NavMesh> mesh = [] {
        std::string error;
        const auto path = std::filesystem::path(kShippedCityFile).parent_path() / ShippedCity().navMesh;
        auto loaded = NavMesh::Load(path.string(), error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded;
    }();
    return *mesh;
}

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

TEST(CityNavMesh, PathBetweenTheTwoFarthestSpawnPointsStaysOnTheRoads) {
    const auto& spawns = ShippedCity().spawnPoints;
    std::size_t a = 0, b = 0;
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
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::length(Flat(corners.front() - spawns[a].position)), 1.0f);
    EXPECT_LT(glm::length(Flat(corners.back() - spawns[b].position)), 1.0f);
    const RoadSurface& surface = ShippedSurface();
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const glm::vec2 p = Flat(corners[i]), q = Flat(corners[i + 1]);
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
        if (corners.empty()) continue;
        EXPECT_LT(glm::length(Flat(corners.back() - at)), 8.0f) << name;
    }
}

TEST(CityNavMesh, TheRailwayUnderTheOverpassIsNotDrivable) {
    const CityData& city = ShippedCity();
    ASSERT_FALSE(city.bridges.empty());
    const BoxData& deck = city.bridges.front().deck.front();
    glm::vec3 onMesh;
    ASSERT_TRUE(ShippedNavMesh().SamplePosition(deck.center + glm::vec3(0, 0.6f, 0), onMesh));
    EXPECT_GT(onMesh.y, 5.0f) << "the mesh runs over the deck";
    EXPECT_FALSE(ShippedNavMesh().SamplePosition({deck.center.x, 0.0f, deck.center.z}, onMesh)) << "and not under it";
}

} // namespace
