/*
 * Feeds ValidateRoadNetwork a sound network and then copies of it with one thing broken, and
 * checks the text of the problems it returns. Each broken case carries a function that edits a
 * fresh SmallNetwork and the exact message expected, so the edits depend on the order of roads,
 * junctions and connect points there. A final test breaks two roads at once to pin the full list
 * and its order.
 */
#include "game/world/CityLoader.h"
#include "game/world/RoadNetworkValidator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// An empty destination leaves last unset, which makes the road a dead end. There are three
// waypoints, so the last end is the "waypoint 2" that the messages name.
RoadData Road(const std::string& name, const std::string& from, const std::string& to) {
    RoadData road;
    road.name = name;
    road.width = 16.0f;
    road.waypoints = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
    road.first = RoadEndData{from, true, 0.0f};
    if (!to.empty()) road.last = RoadEndData{to, true, 0.0f};
    return road;
}

// Two junctions joined by two roads, and a dead end leaving the first junction.
CityData SmallNetwork() {
    // The broken cases address this by index: roads 0, 1 and 2 are North, South and Close, and
    // junctions 0 and 1 are A and B. They also rely on Close coming last in A's list and North
    // first in B's, so reordering these entries changes what pop_back and erase remove.
    CityData city;
    city.roads = {Road("North", "A", "B"), Road("South", "B", "A"), Road("Close", "A", "")};
    city.junctions = {
        {"A", {0, 0, 0}, {{"North", RoadEnd::First}, {"South", RoadEnd::Last}, {"Close", RoadEnd::First}}},
        {"B", {0, 0, 100}, {{"North", RoadEnd::Last}, {"South", RoadEnd::First}}},
    };
    return city;
}

TEST(RoadNetworkValidator, AcceptsASoundNetworkWithADeadEnd) { EXPECT_THAT(ValidateRoadNetwork(SmallNetwork()), IsEmpty()); }

// One row of the parameterised test: a label that also becomes the test's name, the edit that
// breaks the network, and the complete message it must produce.
struct BrokenCase {
    const char* what;
    std::function<void(CityData&)> breakIt;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BrokenCase. Failures then show the label instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

class RoadNetworkValidatorBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RoadNetworkValidatorBroken, NamesTheRoadOrJunction) {
    CityData city = SmallNetwork();
    GetParam().breakIt(city);
    // Looks for the one message among all those returned, because a single edit can break several
    // rules.
    EXPECT_THAT(ValidateRoadNetwork(city), Contains(GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoadNetworkValidatorBroken,
    ::testing::Values(
        BrokenCase{"first waypoint without a connect point",
                   [](CityData& c) {
                       c.roads[2].first.reset();
                       // Junction A's entry for Close goes too. If it stayed, the junction would
                       // be reported as well for listing an end with no connect point, as the last
                       // test in this file shows.
                       c.junctions[0].connectPoints.pop_back();
                   },
                   "road \"Close\": waypoint 0 has no connect point"},
        BrokenCase{"junction with one road end",
                   [](CityData& c) { c.junctions[1].connectPoints.pop_back(); },
                   "junction \"B\" lists 1 road end(s); a junction needs at least two"},
        BrokenCase{"connect point naming no junction", [](CityData& c) { c.roads[1].last->junction.clear(); },
                   "road \"South\": the connect point on waypoint 2 names no junction"},
        BrokenCase{"connect point naming a missing junction", [](CityData& c) { c.roads[0].first->junction = "Z"; },
                   "road \"North\": the connect point on waypoint 0 names junction \"Z\", which does not exist"},
        BrokenCase{"connect point its junction does not list",
                   [](CityData& c) { c.junctions[1].connectPoints.erase(c.junctions[1].connectPoints.begin()); },
                   "road \"North\": the connect point on waypoint 2 names junction \"B\", which does not list it"},
        BrokenCase{"junction listing a missing road",
                   [](CityData& c) { c.junctions[1].connectPoints.push_back({"Nowhere", RoadEnd::First}); },
                   "junction \"B\" lists road \"Nowhere\", which does not exist"},
        BrokenCase{"junction listing a dead end",
                   [](CityData& c) { c.junctions[1].connectPoints.push_back({"Close", RoadEnd::Last}); },
                   "junction \"B\" lists the last end of road \"Close\", which has no connect point"},
        BrokenCase{"junction listing another junction's road end",
                   [](CityData& c) { c.junctions[1].connectPoints.push_back({"Close", RoadEnd::First}); },
                   "junction \"B\" lists the first end of road \"Close\", whose connect point names junction \"A\""},
        BrokenCase{"junction listing a road end twice",
                   [](CityData& c) { c.junctions[1].connectPoints.push_back({"North", RoadEnd::Last}); },
                   "junction \"B\" lists the last end of road \"North\" twice"},
        BrokenCase{"road with one waypoint", [](CityData& c) { c.roads[2].waypoints.resize(1); },
                   "road \"Close\" has 1 waypoint(s); a road needs at least 2"},
        BrokenCase{"two roads of one name", [](CityData& c) { c.roads[2].name = "North"; },
                   "two roads are named \"North\""}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique in the
        // suite, so labels must still differ after the replacement: "road with one waypoint"
        // becomes "road_with_one_waypoint". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// ElementsAre demands exactly these messages in this order: roads in city order, then junctions.
// South (1) comes before Close (2) although Close is broken first. Clearing South's junction name
// yields one message only; junction A, which still lists that end, is not reported for it.
TEST(RoadNetworkValidator, ReportsEveryProblemNotJustTheFirst) {
    CityData city = SmallNetwork();
    city.roads[2].first.reset();
    city.roads[1].last->junction.clear();
    EXPECT_THAT(ValidateRoadNetwork(city),
                ElementsAre("road \"South\": the connect point on waypoint 2 names no junction",
                            "road \"Close\": waypoint 0 has no connect point",
                            "junction \"A\" lists the first end of road \"Close\", which has no connect point"));
}

} // namespace
