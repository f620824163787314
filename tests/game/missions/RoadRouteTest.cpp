// Routes over the real city's road network: joined up end to end, on the lane of the way
// driven, and ending where they were asked to.
#include "game/missions/RoadRoute.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;

float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class RoadRoute : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LoadCity(CityFile().string(), city, error)) << error;
    }
    // No step longer than a junction's width: the line never cuts across blocks.
    static void ExpectJoinedUp(const std::vector<Vec3>& line) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) ASSERT_LT(Flat(line[i], line[i + 1]), 40.0f) << "step " << i;
    }
    static CityData city;
};
CityData RoadRoute::city;

} // namespace

TEST_F(RoadRoute, BetweenTwoPlacesFollowsTheRoadsToTheDestination) {
    struct Case {
        std::size_t from, to; // roads; from the middle of one to the middle of the other
    } cases[] = {{0, 0}, {0, 1}, {3, 90}, {20, 120}, {131, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const auto& a = city.roads[c.from].waypoints;
        const auto& b = city.roads[c.to].waypoints;
        const Vec3 from = a[a.size() / 2 - 1], to = b[b.size() / 2];
        const std::vector<Vec3> line = roadroute::Between(city, from, to);
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.back(), to);
        EXPECT_LT(Flat(line.front(), from), 25.0f);
        ExpectJoinedUp(line);
        // Far from a straight line's length only when the roads go round.
        EXPECT_LT(roadroute::Length(line), 4 * Flat(from, to) + 200);
    }
}

TEST_F(RoadRoute, ALaneLiesOnTheRightOfTheWayDriven) {
    const auto& w = city.roads[3].waypoints;
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "against the waypoints" : "along the waypoints");
        const Vec3 from = back ? w.back() : w.front(), to = back ? w.front() : w.back();
        const std::vector<Vec3> line = roadroute::Between(city, from, to);
        ASSERT_GE(line.size(), 3u);
        const Vec3 mid = line[line.size() / 2], next = line[line.size() / 2 + 1];
        const Vec3 along = next - mid;
        // The centre line is on the lane's left: its cross product with the way points down.
        const Vec3 toCentre = w[w.size() / 2] - mid;
        EXPECT_LT(along.z * toCentre.x - along.x * toCentre.z, 0.0f);
    }
}

TEST_F(RoadRoute, TheStraightestRunKeepsItsHeadingAndALoopFindsWhereItCameRound) {
    const auto& w = city.roads[0].waypoints;
    const float heading = std::atan2(w[1].x - w[0].x, w[1].z - w[0].z) * engine::Mathf::Rad2Deg;
    const std::vector<Vec3> run = roadroute::Straightest(city, w[0], heading, 600, false, 30);
    ASSERT_GE(run.size(), 2u);
    ExpectJoinedUp(run);
    EXPECT_GE(roadroute::Length(run), 100.0f);
    for (std::size_t i = 0; i + 2 < run.size(); ++i) {
        const float a = std::atan2(run[i + 1].x - run[i].x, run[i + 1].z - run[i].z) * engine::Mathf::Rad2Deg;
        const float b = std::atan2(run[i + 2].x - run[i + 1].x, run[i + 2].z - run[i + 1].z) * engine::Mathf::Rad2Deg;
        EXPECT_LT(std::abs(engine::Mathf::DeltaAngle(a, b)), 45.0f) << "at " << i;
    }
    const std::vector<Vec3> square = {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}, {50, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(roadroute::LoopStart(square), 1u);
    EXPECT_EQ(roadroute::LoopStart({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}), static_cast<std::size_t>(-1));
}
