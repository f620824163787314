// Checks on the city in assets/city/: what traffic, pedestrians and the player rely on.
#include "ShippedCity.h"

#include "game/world/RoadGeometry.h"
#include "game/world/RoadNetworkValidator.h"

#include <glm/geometric.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <queue>
#include <set>

namespace {

// A car is tested at two points, this far to either side of its lane's centre.
constexpr float kCarHalfWidth = 1.0f;

// Drops the height, so the y of a flattened point is the world's z.
glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

TEST(ShippedCity, PassesTheRoadNetworkChecks) { EXPECT_THAT(ValidateRoadNetwork(ShippedCity()), ::testing::IsEmpty()); }

// A breadth-first search from the first junction. Each road is entered in both directions, so
// reaching every junction from one start means every pair is connected. Dead ends join nothing and
// are skipped.
TEST(ShippedCity, EveryJunctionIsReachableFromEveryOtherAlongRoads) {
    const CityData& city = ShippedCity();
    std::map<std::string, std::set<std::string>> next;
    for (const RoadData& road : city.roads)
        if (road.first && road.last) {
            next[road.first->junction].insert(road.last->junction);
            next[road.last->junction].insert(road.first->junction);
        }
    ASSERT_FALSE(city.junctions.empty());
    std::set<std::string> reached{city.junctions.front().name};
    std::queue<std::string> open;
    open.push(city.junctions.front().name);
    while (!open.empty()) {
        const std::string at = open.front();
        open.pop();
        // A junction without any through road gets an empty set here, so the search just ends
        // there. The insert's result is true only the first time a name is seen, which keeps loops
        // in the network from running forever.
        for (const std::string& n : next[at])
            if (reached.insert(n).second) open.push(n);
    }
    for (const JunctionData& junction : city.junctions) EXPECT_TRUE(reached.count(junction.name)) << junction.name;
}

TEST(ShippedCity, RoadsMeetOnlyAtJunctions) {
    struct Segment {
        glm::vec2 a, b;
        const RoadData* road;
    };
    std::vector<Segment> segments;
    for (const RoadData& road : ShippedCity().roads)
        for (std::size_t i = 0; i + 1 < road.waypoints.size(); ++i)
            segments.push_back({Flat(road.waypoints[i]), Flat(road.waypoints[i + 1]), &road});
    // The sign tells on which side of the line from o to a the point b lies.
    auto Cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    auto Near = [](glm::vec2 p, glm::vec2 q) { return glm::length(p - q) < 0.5f; };
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const Segment &s = segments[i], &t = segments[j];
            // Consecutive segments of one road share a waypoint, so a road is not compared with
            // itself.
            if (s.road == t.road) continue;
            if (Near(s.a, t.a) || Near(s.a, t.b) || Near(s.b, t.a) || Near(s.b, t.b)) continue; // a shared junction
            // Segments cross when each has its ends on opposite sides of the other. For s from (0,
            // 0) to (10, 0) and t from (5, -5) to (5, 5), the first pair gives -50 and 50 and the
            // second 50 and -50, so both halves hold.
            const bool crosses = (Cross(s.a, s.b, t.a) > 0) != (Cross(s.a, s.b, t.b) > 0) &&
                                 (Cross(t.a, t.b, s.a) > 0) != (Cross(t.a, t.b, s.b) > 0);
            EXPECT_FALSE(crosses) << s.road->name << " crosses " << t.road->name << " away from a junction";
        }
}

// Lane 0 runs 2.6 m and lane 1 6.6 m right of the centre line (plus the road's extra distance);
// a car in either lane, in either direction, at every waypoint, has asphalt under both sides.
TEST(ShippedCity, BothLanesOfEveryRoadLieOnAsphalt) {
    const CityData& city = ShippedCity();
    const RoadSurface& surface = ShippedSurface();
    int checked = 0;
    for (const RoadData& road : city.roads) {
        for (int line = 0; line < LaneCount(road); ++line)
            for (const bool opposite : {false, true})
                for (std::size_t i = 0; i < road.waypoints.size(); ++i) {
                    // LanePoint gives the lane's centre. With no extra distance lane 0 is 2.6 from
                    // the centre line, so the two points tested lie 1.6 and 3.6 from it.
                    const glm::vec3 lane = LanePoint(road, i, line, opposite);
                    glm::vec3 right = RightOf(WaypointForward(road.waypoints, i));
                    if (opposite) right = -right;
                    for (const float side : {-kCarHalfWidth, kCarHalfWidth}) {
                        ++checked;
                        EXPECT_TRUE(surface.Contains(Flat(lane + right * side)))
                            << road.name << " waypoint " << i << " lane " << line << (opposite ? " backward" : " forward");
                    }
                }
    }
    // Keeps the test from passing on a city with few or no roads, where the loops would check next
    // to nothing.
    EXPECT_GT(checked, 1000);
}

// The road runs along +z, so right is +x and the x of a lane point is its offset. Driving the
// opposite way mirrors it, from 6.6 to -6.6.
TEST(ShippedCity, LaneOffsetsFollowTheRoadsConnectPoint) {
    RoadData road;
    road.waypoints = {{0, 0, 0}, {0, 0, 20}};
    road.first = RoadEndData{"J", true, 0.0f};
    EXPECT_FLOAT_EQ(LanePoint(road, 0, 0, false).x, 2.6f);
    EXPECT_FLOAT_EQ(LanePoint(road, 0, 1, false).x, 6.6f);
    EXPECT_FLOAT_EQ(LanePoint(road, 1, 1, true).x, -6.6f);
    // The extra distance does not move both lanes equally: with 4, lane 0 goes from 2.6 to 6.6, a
    // shift of 4, while lane 1 goes from 6.6 to 11.6, a shift of 5.
    road.first->moreDistanceToCenter = 4.0f;
    EXPECT_FLOAT_EQ(LanePoint(road, 0, 0, false).x, 6.6f);
    EXPECT_FLOAT_EQ(LanePoint(road, 0, 1, false).x, 11.6f);
}

TEST(ShippedCity, SidewalksRunBesideTheAsphaltNotOnIt) {
    const CityData& city = ShippedCity();
    const RoadSurface& surface = ShippedSurface();
    for (const SidewalkData& walk : city.sidewalks) {
        for (std::size_t i = 0; i + 1 < walk.path.size(); ++i) {
            const glm::vec2 a = Flat(walk.path[i]), b = Flat(walk.path[i + 1]);
            // The second vector is the direction turned to the right: (0, 1) gives (1, 0). Two
            // equal points in a row would have no direction to normalise.
            const glm::vec2 d = glm::normalize(b - a), across(d.y, -d.x);
            // Quarters are exact in floating point, so t reaches 1.0 and both ends of the segment
            // are sampled, five places in all.
            for (float t = 0.0f; t <= 1.0f; t += 0.25f)
                for (const float off : {-0.45f, 0.0f, 0.45f}) {
                    // The edge lies at 0.5 of the width, so 0.45 samples just inside it: a walk 4
                    // wide is tested at -1.8, 0 and 1.8 from its middle.
                    const glm::vec2 p = a + (b - a) * t + across * (off * walk.width);
                    EXPECT_FALSE(surface.Contains(p)) << walk.name << " segment " << i;
                }
        }
        for (const Pose& point : walk.points) EXPECT_FALSE(surface.Contains(Flat(point.position))) << walk.name;
    }
}

TEST(ShippedCity, BuildingsStandClearOfRoadsAndSidewalks) {
    const CityData& city = ShippedCity();
    const RoadSurface& surface = ShippedSurface();
    // Sidewalk strips as segments with their half width.
    struct Strip {
        glm::vec2 a, b;
        float half;
    };
    std::vector<Strip> strips;
    for (const SidewalkData& walk : city.sidewalks)
        for (std::size_t i = 0; i + 1 < walk.path.size(); ++i)
            strips.push_back({Flat(walk.path[i]), Flat(walk.path[i + 1]), walk.width * 0.5f});
    auto OnSidewalk = [&](glm::vec2 p) {
        for (const Strip& s : strips) {
            const glm::vec2 ab = s.b - s.a;
            // Projects the point onto the segment and clamps to its ends, which gives the nearest
            // point of the strip's centre line. For a strip from (0, 0) to (10, 0) with half width
            // 2, the point (12, 1) gives 1.2, clamped to 1; it is about 2.24 from (10, 0) and so
            // not on the strip.
            const float t = std::clamp(glm::dot(p - s.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            if (glm::length(p - (s.a + ab * t)) < s.half) return true;
        }
        return false;
    };
    for (std::size_t n = 0; n < city.buildings.size(); ++n) {
        const BuildingData& b = city.buildings[n];
        // The stored yaw is in degrees; the factor is pi / 180. At yaw 0 forward is +z and right
        // is +x; at 90 forward is +x and right is -z.
        const float yaw = b.yaw * 0.017453292519943295f;
        const glm::vec2 forward(std::sin(yaw), std::cos(yaw)), right(forward.y, -forward.x);
        // Samples the footprint on a 9 by 9 grid that includes its edges and corners, since
        // eighths add up exactly to 0.5. size.x is measured across the building and size.y along
        // its forward direction.
        for (float u = -0.5f; u <= 0.5f; u += 0.125f)
            for (float v = -0.5f; v <= 0.5f; v += 0.125f) {
                const glm::vec2 p = b.center + right * (u * b.size.x) + forward * (v * b.size.y);
                // Asserted so that the test stops at the first bad sample instead of repeating the
                // message for the rest of the grid.
                ASSERT_FALSE(surface.Contains(p)) << "building " << n << " (" << b.style << ") stands on a road";
                ASSERT_FALSE(OnSidewalk(p)) << "building " << n << " (" << b.style << ") stands on a sidewalk";
            }
    }
}

TEST(ShippedCity, PropsAndTreesStayOffTheAsphalt) {
    const CityData& city = ShippedCity();
    const RoadSurface& surface = ShippedSurface();
    int breakable = 0;
    for (const PropData& prop : city.props) {
        EXPECT_FALSE(surface.Contains(Flat(prop.pose.position))) << prop.kind;
        // Adds 1 for each prop whose flag is set; the count at the end makes sure the city has
        // more than 100 of them.
        breakable += prop.breakable;
    }
    for (const TreeData& tree : city.trees) EXPECT_FALSE(surface.Contains(Flat(tree.position)));
    EXPECT_GT(breakable, 100);
}

TEST(ShippedCity, SpawnPointsMissionSitesAndDestinationsAreOnRoads) {
    const CityData& city = ShippedCity();
    const RoadSurface& surface = ShippedSurface();
    for (const Pose& p : city.spawnPoints) EXPECT_TRUE(surface.Contains(Flat(p.position)));
    for (const NamedPose& p : city.missionSites) EXPECT_TRUE(surface.Contains(Flat(p.pose.position))) << p.name;
    for (const NamedPose& p : city.destinations) {
        if (p.name == "Garage") continue; // the garage's door is off the road, on its apron
        EXPECT_TRUE(surface.Contains(Flat(p.pose.position))) << p.name;
    }
}

TEST(ShippedCity, FitsTheBigMapWithTheOriginAThousandUnitsFromItsCorner) {
    const CityData& city = ShippedCity();
    // The map's y is the world's z. With this corner and size it spans -1000 to 1000 on both axes,
    // which puts the origin in the middle.
    EXPECT_EQ(city.map.corner, glm::vec2(-1000.0f, -1000.0f));
    EXPECT_EQ(city.map.size, glm::vec2(2000.0f, 2000.0f));
    EXPECT_GE(city.map.pixelsPerMetre, 1.0f);
    for (const RoadData& road : city.roads)
        for (const glm::vec3& w : road.waypoints) {
            // The comparisons are strict, so a waypoint exactly on the map's border fails.
            EXPECT_GT(w.x, city.map.corner.x);
            EXPECT_GT(w.z, city.map.corner.y);
            EXPECT_LT(w.x, city.map.corner.x + city.map.size.x);
            EXPECT_LT(w.z, city.map.corner.y + city.map.size.y);
        }
}

} // namespace
