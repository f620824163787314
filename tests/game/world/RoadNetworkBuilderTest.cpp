/*
 * Builds object trees with BuildRoadNetwork, from a small hand-made city and from the shipped one,
 * and checks their shape and links. The small city pins exact names, positions and values. Its
 * junction tests follow the links both ways: from a connector's ConnectPoint list to waypoint
 * transforms, and from a waypoint's WaypointConnectPoint back to the connector. The last test
 * walks the shipped roads by index and holds them to the same links, then compares a lane position
 * taken from the built objects with the one LanePoint computes from the data.
 */
#include "ShippedCity.h"

#include "engine/core/Engine.h"
#include "game/world/RoadGeometry.h"
#include "game/world/RoadNetworkBuilder.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::GameObject;
using engine::Transform;

// Avenue runs from A to B, Lane runs back from B to A, and Close leaves A. The tests depend on the
// order here: they use roads[0] as Avenue and roads[2] as Close, and expect A's connect points in
// the order Avenue, Lane, Close.
CityData SmallCity() {
    CityData city;
    RoadData avenue;
    avenue.name = "Avenue";
    avenue.width = 21.0f;
    // The bend makes the forward test meaningful: the chord past the middle point is (50, 0, 100),
    // which differs from both the segment before it, (0, 0, 50), and the one after it, (50, 0,
    // 50).
    avenue.waypoints = {{0, 0, 0}, {0, 0, 50}, {50, 0, 100}};
    avenue.first = RoadEndData{"A", true, 2.0f};
    avenue.last = RoadEndData{"B", true, 0.0f};
    RoadData lane;
    lane.name = "Lane";
    lane.width = 8.0f;
    lane.waypoints = {{50, 0, 100}, {0, 0, 100}, {0, 0, 0}};
    // The two ends of Lane differ in this flag, so a test can tell that it is taken from the end
    // itself and not from the road as a whole.
    lane.first = RoadEndData{"B", false, 0.0f};
    lane.last = RoadEndData{"A", true, 0.0f};
    RoadData close;
    close.name = "Close";
    close.width = 8.0f;
    close.waypoints = {{0, 0, 0}, {-40, 0, 0}};
    // With last left unset the road is a dead end, and its final waypoint must get no connect
    // point.
    close.first = RoadEndData{"A", false, 0.0f};
    city.roads = {avenue, lane, close};
    city.junctions = {{"A", {0, 0, 0}, {{"Avenue", RoadEnd::First}, {"Lane", RoadEnd::Last}, {"Close", RoadEnd::First}}},
                      {"B", {50, 0, 100}, {{"Avenue", RoadEnd::Last}, {"Lane", RoadEnd::First}}}};
    return city;
}

class RoadNetworkBuilder : public ::testing::Test {
protected:
    // Being a fixture member, it is constructed before each test body runs and outlives the
    // objects the body keeps as locals.
    engine::Engine engine;
};

TEST_F(RoadNetworkBuilder, RoadsAreChainsOfTaggedWaypointsFacingForward) {
    const RoadNetworkObjects built = BuildRoadNetwork(SmallCity());
    // The counts are asserted, not just expected, because the lines after them dereference
    // children by index.
    ASSERT_EQ(built.roads->transform().ChildCount(), 3);
    const Transform* avenue = built.roads->transform().Find("Avenue");
    ASSERT_NE(avenue, nullptr);
    ASSERT_EQ(avenue->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Transform* w = avenue->GetChild(i);
        EXPECT_EQ(w->gameObject().Name(), "Waypoint " + std::to_string(i));
        EXPECT_EQ(w->gameObject().Tag(), "Waypoint");
        EXPECT_EQ(w->Position(), SmallCity().roads[0].waypoints[i]);
    }
    // The middle waypoint faces along the chord through its neighbours; right is where traffic drives.
    const Transform* middle = avenue->GetChild(1);
    // Two unit vectors have a dot product of 1 only when they point the same way. The chord
    // normalises to about (0.447, 0, 0.894), whose right is (0.894, 0, -0.447), hence a positive x
    // and a negative z below; a left axis would have both signs reversed.
    EXPECT_NEAR(glm::dot(middle->Forward(), glm::normalize(glm::vec3(50, 0, 100))), 1.0f, 1e-5f);
    EXPECT_GT(middle->Right().x, 0.0f);
    EXPECT_LT(middle->Right().z, 0.0f);
}

TEST_F(RoadNetworkBuilder, RoadEndsAndJunctionsPointAtEachOther) {
    const RoadNetworkObjects built = BuildRoadNetwork(SmallCity());
    const Transform* junctionA = built.junctions->transform().Find("A");
    ASSERT_NE(junctionA, nullptr);
    const auto* a = junctionA->gameObject().GetComponent<WaypointConnector>();
    ASSERT_NE(a, nullptr);
    const Transform* roads = &built.roads->transform();
    // Vector equality also compares order, so this follows A's list in SmallCity. Lane ends at A,
    // so its entry is the last of its three waypoints, child 2.
    const std::vector<Transform*> expected = {roads->Find("Avenue")->GetChild(0), roads->Find("Lane")->GetChild(2),
                                              roads->Find("Close")->GetChild(0)};
    EXPECT_EQ(a->ConnectPoint, expected);

    const auto* avenueStart = expected[0]->gameObject().GetComponent<WaypointConnectPoint>();
    ASSERT_NE(avenueStart, nullptr);
    // Compares addresses: the waypoint must refer to the very connector that lists it, not to an
    // equal one.
    EXPECT_EQ(avenueStart->WaysConnector.get(), a);
    EXPECT_TRUE(avenueStart->FirstWaypoint);
    EXPECT_TRUE(avenueStart->TwoLineWay);
    EXPECT_FLOAT_EQ(avenueStart->MoreDistanceToCenter, 2.0f);
    const auto* laneEnd = expected[1]->gameObject().GetComponent<WaypointConnectPoint>();
    ASSERT_NE(laneEnd, nullptr);
    EXPECT_FALSE(laneEnd->FirstWaypoint);
    const auto* laneStart = roads->Find("Lane")->GetChild(0)->gameObject().GetComponent<WaypointConnectPoint>();
    ASSERT_NE(laneStart, nullptr);
    EXPECT_FALSE(laneStart->TwoLineWay);
    // Only waypoints at a road end that has end data carry the component, so a middle waypoint has
    // none.
    EXPECT_EQ(roads->Find("Avenue")->GetChild(1)->gameObject().GetComponent<WaypointConnectPoint>(), nullptr);
    EXPECT_EQ(roads->Find("Close")->GetChild(1)->gameObject().GetComponent<WaypointConnectPoint>(), nullptr)
        << "a dead end has no connect point";
}

TEST_F(RoadNetworkBuilder, AConnectPointNamingNoJunctionHasNone) {
    CityData city = SmallCity();
    // SmallCity returns a fresh value, so the change stays in this test. The component must still
    // be made from the end data; only its link to a connector is empty.
    city.roads[2].first->junction = "Nowhere";
    const RoadNetworkObjects built = BuildRoadNetwork(city);
    const auto* point =
        built.roads->transform().Find("Close")->GetChild(0)->gameObject().GetComponent<WaypointConnectPoint>();
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(point->WaysConnector);
}

TEST_F(RoadNetworkBuilder, TheShippedCitysObjectsKeepTheNetworksPromises) {
    const CityData& city = ShippedCity();
    const RoadNetworkObjects built = BuildRoadNetwork(city);
    // Equal counts let the loop below pair child r with city.roads[r].
    ASSERT_EQ(built.roads->transform().ChildCount(), static_cast<int>(city.roads.size()));
    ASSERT_EQ(built.junctions->transform().ChildCount(), static_cast<int>(city.junctions.size()));
    for (int r = 0; r < built.roads->transform().ChildCount(); ++r) {
        const Transform* road = built.roads->transform().GetChild(r);
        const RoadData& data = city.roads[r];
        ASSERT_GE(road->ChildCount(), 2);
        const auto* first = road->GetChild(0)->gameObject().GetComponent<WaypointConnectPoint>();
        // Every road needs this component on its first waypoint, because the lane check at the end
        // of the loop reads its extra distance.
        ASSERT_NE(first, nullptr) << data.name;
        for (int i : {0, road->ChildCount() - 1}) {
            const Transform* w = road->GetChild(i);
            const auto* point = w->gameObject().GetComponent<WaypointConnectPoint>();
            // A last waypoint without the component is a dead end; the first one was asserted
            // above.
            if (!point) continue;
            ASSERT_TRUE(point->WaysConnector) << data.name;
            const auto& list = point->WaysConnector->ConnectPoint;
            // The junction reached from this waypoint must list the same waypoint, or the link
            // would work in one direction only.
            EXPECT_NE(std::find(list.begin(), list.end(), w), list.end()) << data.name;
            EXPECT_GE(list.size(), 2u);
        }
        // A car's steering point: right of the waypoint along its own right axis.
        const int mid = road->ChildCount() / 2;
        const glm::vec3 lane = road->GetChild(mid)->Position() + road->GetChild(mid)->Right() * (LineOffset(1) +
                               MoreDistanceToCenterValue(first->MoreDistanceToCenter, 1));
        EXPECT_LT(glm::length(lane - LanePoint(data, mid, 1, false)), 1e-3f) << data.name;
    }
}

} // namespace
