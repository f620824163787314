/*
 * Checks that the shipped city loads and that damaged input is refused with a precise message. The
 * failure tests mostly start from a fresh copy of the shipped JSON, break one thing in it, and
 * feed the text to ParseCity under a made-up file name. The message has to open with that name,
 * followed by the place and the reason. Field errors and JSON syntax errors are covered separately
 * from a network that no longer fits together.
 */
#include "ShippedCity.h"

#include "game/world/CityLoader.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// The file is parsed once, on the first call, and returned by value, so a test can damage its copy
// without spoiling the next. An unreadable file makes json::parse throw.
json ShippedJson() {
    static const json document = [] {
        std::ifstream in(kShippedCityFile);
        return json::parse(in);
    }();
    return document;
}

TEST(CityLoader, ReadsTheShippedCity) {
    CityData city;
    std::string error;
    ASSERT_TRUE(LoadCity(kShippedCityFile, city, error)) << error;
    EXPECT_EQ(city.version, kCityFormatVersion);
    EXPECT_GT(city.roads.size(), 100u);
    EXPECT_GT(city.junctions.size(), 50u);
    EXPECT_FALSE(city.sidewalks.empty());
    EXPECT_FALSE(city.buildings.empty());
    EXPECT_FALSE(city.spawnPoints.empty());
}

TEST(CityLoader, AMissingFileIsNamed) {
    CityData city;
    std::string error;
    EXPECT_FALSE(LoadCity("/nonexistent/city.json", city, error));
    EXPECT_EQ(error, "/nonexistent/city.json: cannot be read");
}

// The error text leaves out the file name, which the test puts in front.
struct DamageCase {
    const char* what;
    std::function<void(json&)> damage;
    const char* error;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of DamageCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class CityLoaderDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CityLoaderDamaged, GivesOneErrorNamingTheFileAndThePlace) {
    json document = ShippedJson();
    GetParam().damage(document);
    CityData city;
    // A marker that the supported version 1 cannot be mistaken for, so a partial write by the
    // failed parse would show.
    city.version = 77;
    std::string error;
    EXPECT_FALSE(ParseCity(document.dump(), "assets/city/city.json", city, error));
    EXPECT_EQ(error, std::string("assets/city/city.json: ") + GetParam().error);
    EXPECT_EQ(city.version, 77) << "a failed load leaves the city untouched";
}

// Access through a const json cannot add a missing key, so the road and its name must exist.
std::string RoadName(const json& d, int i) { return d["roads"][i]["name"].get<std::string>(); }

// Two cases guard the narrowing of numbers. 1e300 fits a double but not a float. 4294967297 is 2³²
// + 1, which cut to 32 bits would become 1, the supported version, so the range has to be checked
// before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, CityLoaderDamaged,
    ::testing::Values(
        DamageCase{"missing section", [](json& d) { d.erase("sidewalks"); }, "sidewalks: is missing"},
        DamageCase{"another format", [](json& d) { d["format"] = "city of another game"; },
                   "format: expected \"citydrive city\""},
        DamageCase{"wrong version", [](json& d) { d["version"] = 2; },
                   "version: version 2 is not supported (this game reads 1)"},
        DamageCase{"text for a number", [](json& d) { d["buildings"][4]["height"] = "tall"; },
                   "buildings[4].height: expected a number"},
        DamageCase{"number beyond a float", [](json& d) { d["buildings"][4]["height"] = 1e300; },
                   "buildings[4].height: is too large"},
        DamageCase{"number beyond an int", [](json& d) { d["version"] = 4294967297ull; }, "version: is too large"},
        DamageCase{"bad road end", [](json& d) { d["junctions"][0]["connectPoints"][0]["end"] = "middle"; },
                   "junctions[0] (\"Junction 1\").connectPoints[0].end: expected first or last"},
        DamageCase{"no spawn point", [](json& d) { d["spawnPoints"] = json::array(); },
                   "spawnPoints: the city needs at least one spawn point"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        // Test names may hold letters, digits and underscores, so "bad road end" becomes
        // "bad_road_end". Just spaces are replaced: a new case needs a unique description without
        // other punctuation.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += *p == ' ' ? '_' : *p;
        return name;
    });

// Places that name a road carry its name; they are built from the shipped data here.
TEST(CityLoader, PlacesInsideARoadCarryTheRoadsName) {
    // The expected texts take the road names from this undamaged copy at run time, hence
    // std::string here where DamageCase has a plain pointer.
    const json d = ShippedJson();
    struct Case {
        std::function<void(json&)> damage;
        std::string error;
    } cases[] = {
        {[](json& j) { j["roads"][0]["waypoints"][1] = json::array({1, 2}); },
         "roads[0] (\"" + RoadName(d, 0) + "\").waypoints[1]: expected [x, y, z]"},
        {[](json& j) { j["roads"][3]["kind"] = "motorway"; },
         "roads[3] (\"" + RoadName(d, 3) + "\").kind: expected lane, street, avenue or highway"},
        {[](json& j) { j["roads"][0]["first"]["moreDistanceToCenter"] = -1; },
         "roads[0] (\"" + RoadName(d, 0) + "\").first.moreDistanceToCenter: must not be below 0"},
    };
    for (const Case& c : cases) {
        json document = d;
        c.damage(document);
        CityData city;
        std::string error;
        EXPECT_FALSE(ParseCity(document.dump(), "city.json", city, error));
        EXPECT_EQ(error, "city.json: " + c.error);
    }
}

TEST(CityLoader, ABrokenNetworkIsReportedByNameAfterTheFields) {
    json document = ShippedJson();
    const std::string road = RoadName(document, 5);
    // A road without "first" passes the field checks, so the error comes from the check of the
    // network and names the road instead of its index.
    document["roads"][5].erase("first");
    CityData city;
    std::string error;
    EXPECT_FALSE(ParseCity(document.dump(), "city.json", city, error));
    EXPECT_THAT(error, HasSubstr("city.json: road \"" + road + "\": waypoint 0 has no connect point"));
}

TEST(CityLoader, TextThatIsNotJsonIsReported) {
    // The first text breaks off after 14 characters, so the error is at column 15. The second is
    // complete, but 1e999 exceeds a double; its line break shows that lines are counted.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"version\": 1,", "city.json: not valid JSON: parse error at line 1, column 15"},
        {"{\"version\": 1,\n \"sea\": 1e999}", "city.json: not valid JSON: parse error at line 2, column 14: number overflow"},
    };
    for (const auto& [text, expected] : cases) {
        CityData city;
        std::string error;
        EXPECT_FALSE(ParseCity(text, "city.json", city, error));
        EXPECT_THAT(error, HasSubstr(expected));
    }
}

} // namespace
