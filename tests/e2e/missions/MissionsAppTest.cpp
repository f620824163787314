// --autoplay missions on a fresh profile: the game puts the introduction away, visits the chosen
// mission points of the city in turn, plays them with the autopilot, reports each and quits.
#include "support/CitydriveProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(MissionsApp, AShortAutoplayRunPlaysEachChosenPointToAResultAndReportsIt) {
    fs::path report = fs::path(testing::TempDir()) / ("citydrive-missions-report-" + std::to_string(getpid()) + ".json");
    fs::remove(report);
    // A top-speed run, the shortest mission (CI runs this). The frame limit is only a backstop.
    constexpr int kFrames = 60 * 60 * 6;
    Outcome r = Citydrive("--headless --seed 3 --fixed-dt 0.0166667 --frames " + std::to_string(kFrames) +
                          " --autoplay missions --missions 110 --report '" + report.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "no report at " << report;
    EXPECT_LT(j.value("frames", kFrames), kFrames) << "the run quits by itself after the last point";
    ASSERT_TRUE(j.contains("autoplay")) << r.output;
    const nlohmann::json& played = j["autoplay"];
    struct Want {
        int raceId;
        const char* mode;
    } wants[] = {{110, "Speed"}};
    ASSERT_EQ(played.size(), std::size(wants)) << played.dump(1);
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        const nlohmann::json& m = played[i];
        SCOPED_TRACE(m.dump());
        EXPECT_EQ(m.value("raceId", 0), wants[i].raceId);
        EXPECT_EQ(m.value("mode", ""), wants[i].mode);
        EXPECT_GT(m.value("target", -1.0), 0.0) << "the point's own target, as its content sets it";
        EXPECT_FALSE(m.value("result", "").empty());
        ASSERT_TRUE(m.contains("won") && m["won"].is_boolean());
        // A result pays at least an eighth of the reward, a win all of it.
        EXPECT_GT(m.value("coins", 0), 0);
    }

    Outcome bad = Citydrive("--headless --frames 1 --missions 103");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("--missions goes with --autoplay missions"), std::string::npos) << bad.output;
}
