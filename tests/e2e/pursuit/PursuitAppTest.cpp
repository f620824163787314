// --autoplay pursuit: the game starts one pursuit, flees it, reports it and quits by itself.
#include "support/CitydriveProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(PursuitApp, AnAutoplayedPursuitIsReportedWithItsOutcomeTimeAndPay) {
    fs::path report = fs::path(testing::TempDir()) / ("citydrive-pursuit-report-" + std::to_string(getpid()) + ".json");
    fs::remove(report);
    // The frame limit is only a backstop: the run quits once the pursuit is over.
    constexpr int kFrames = 20000;
    Outcome r = Citydrive("--headless --fixed-dt 0.0166667 --frames " + std::to_string(kFrames) + " --autoplay pursuit --report '" +
                          report.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "no report at " << report;
    EXPECT_LT(j.value("frames", kFrames), kFrames);
    ASSERT_TRUE(j.contains("pursuits"));
    ASSERT_EQ(j["pursuits"].size(), 1u);
    const nlohmann::json& p = j["pursuits"][0];
    const std::string outcome = p.value("outcome", "");
    ASSERT_TRUE(outcome == "escaped" || outcome == "busted") << outcome;
    // The reward, and perhaps drift coins held back while the police was out.
    EXPECT_GE(p.value("coins", 0), outcome == "escaped" ? 1200 : 500);
    // No escape before the window opens after 30 s.
    if (outcome == "escaped") {
        EXPECT_GE(p.value("seconds", 0.0), 30.0);
    }

    Outcome bad = Citydrive("--headless --frames 1 --autoplay nothing");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("--autoplay takes pursuit or missions"), std::string::npos) << bad.output;
}
