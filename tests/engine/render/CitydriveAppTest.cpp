// The citydrive executable: its flags, its screenshot of the demo and its report.
#include "support/CitydriveProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

} // namespace

TEST(CitydriveApp, BadCommandLinesExitWithTheUsage) {
    // Each string is one whole command line. --resolution wants exactly two sizes above zero and
    // --camera exactly five numbers, so three, six and a non-number among five are all refused.
    // Flags that exclude each other and --report without its path must fail as well.
    const char* cases[] = {"--frobnicate", "--resolution 1280", "--resolution 0x720", "--resolution 12x7x3",
                           "--windowed --fullscreen", "--headless --screenshot a.png", "--report",
                           "--frames ten", "--camera 1,2,3", "--camera 1,2,3,4,5,6", "--camera 1,2,x,4,5"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        Outcome r = Citydrive(args);
        // Exit code 2 sets a misread command line apart from --help, which also prints its text
        // but ends with 0.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find("usage: citydrive"), std::string::npos) << r.output;
    }
    Outcome help = Citydrive("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--windowed", "--fullscreen", "--resolution", "--screenshot", "--report", "--camera"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

TEST(CitydriveApp, OffscreenScreenshotShowsTheDemoWithItsPanel) {
    fs::path shot = fs::path(testing::TempDir()) / "citydrive-shot.png";
    // A picture left by an earlier run would let the test pass even if this run wrote none.
    fs::remove(shot);
    Outcome r = Citydrive("--scene demo --frames 120 --screenshot '" + shot.string() + "'", kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver three bytes per pixel whatever the PNG holds;
    // `channels` only reports the file's own count.
    uint8_t* data = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr) << "no PNG at " << shot;
    std::vector<uint8_t> rgb(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) {
        // Rows run from the top, three bytes a pixel: (30, 70) starts at (70 * 1280 + 30) * 3 =
        // 268890. There is no range check, so the size is asserted before any use.
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };

    // Not blank: the picture has many different colours and real contrast.
    std::set<int> colours;
    int darkest = 255, brightest = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) {
            auto c = at(x, y);
            // One integer per colour lets the set count distinct ones; green alone stands in for
            // brightness below.
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
            darkest = std::min(darkest, c[1]);
            brightest = std::max(brightest, c[1]);
        }
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(brightest - darkest, 120);

    // The panel (24, 24, 440 x 210) in its colour around what it holds, its title bar along the
    // top, and the 3D view around it.
    const std::array<int, 3> panel{20, 28, 46}, title{46, 107, 217};
    // Two steps of 255 per channel are allowed: (22, 28, 44) still passes for the panel, (23, 28,
    // 46) does not.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
    };
    // The panel spans x 24 to 464 and y 24 to 234. Points such as (455, 225) lie just inside its
    // edges, so a shifted or smaller panel fails.
    for (auto [x, y] : {std::pair{30, 70}, {30, 140}, {200, 200}, {455, 225}, {30, 225}, {450, 100}})
        EXPECT_TRUE(near(at(x, y), panel)) << "panel pixel at " << x << "," << y;
    for (auto [x, y] : {std::pair{27, 27}, {460, 57}}) EXPECT_TRUE(near(at(x, y), title)) << x << "," << y;
    // These lie 4 pixels left of, 6 right of and 6 below the panel.
    for (auto [x, y] : {std::pair{20, 70}, {470, 100}, {250, 240}})
        EXPECT_FALSE(near(at(x, y), panel)) << "outside the panel at " << x << "," << y;
    // The labels (Arabic, Thai and Japanese lines, white) put bright pixels into their rows.
    for (int top : {68, 100, 132}) {
        int bright = 0;
        // Asking for both red and blue above 200 picks out white: the title colour has red 46, the
        // panel 20. The bands are 30 rows high and start 32 apart, so no pixel counts for two
        // labels.
        for (int y = top; y < top + 30; ++y)
            for (int x = 44; x < 344; ++x) bright += at(x, y)[0] > 200 && at(x, y)[2] > 200;
        EXPECT_GT(bright, 60) << "label row at " << top;
    }
}

TEST(CitydriveApp, HeadlessReportHoldsTheRunsFigures) {
    fs::path report = fs::path(testing::TempDir()) / "citydrive-report.json";
    fs::remove(report);
    Outcome r = Citydrive("--scene demo --headless --frames 600 --fixed-dt 0.02 --report '" + report.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    // With exceptions off, a file that cannot be read or parsed yields a discarded value, which
    // the next check reports.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "the report is not JSON";
    EXPECT_EQ(j["frames"], 600);
    EXPECT_EQ(j["gpu"], false);
    for (const char* phase : {"update", "physics", "render", "renderSubmission", "gameLogic", "ui", "frame"}) {
        SCOPED_TRACE(phase);
        const auto& s = j["cpuMs"][phase];
        // Indexing the report with an absent key gives null, so an unreported phase stops here
        // before its figures are read.
        ASSERT_TRUE(s.is_object());
        double lo = s["min"], median = s["median"], p99 = s["p99"], hi = s["max"];
        EXPECT_GE(lo, 0.0);
        EXPECT_LE(lo, median);
        EXPECT_LE(median, p99);
        EXPECT_LE(p99, hi);
    }
    EXPECT_EQ(j["drawCallsPerFrame"]["max"], 0); // headless draws nothing
    // Batches are still counted without a GPU, so this stays above zero while the draw calls are
    // 0.
    EXPECT_GT(j["batchesPerFrame"]["median"].get<double>(), 0.0);
    EXPECT_GE(j["objects"]["meshRenderers"].get<int>(), 2000);
    EXPECT_GE(j["objects"]["gameObjects"].get<int>(), 2000);
    EXPECT_EQ(j["objects"]["uiItems"], 200);
    EXPECT_GT(j["peakMemoryKb"].get<long>(), 0);
    EXPECT_GE(j["startupMs"].get<double>(), 0.0);
}

// The city with a free camera, placed by --camera high above the harbour looking north: the sea
// fills the bottom of the picture, the city lies beyond it. The seed starts the weather clear.
TEST(CitydriveApp, OffscreenShotOfTheCityFromWhereTheCameraFlagPutsIt) {
    fs::path shot = fs::path(testing::TempDir()) / "citydrive-city.png";
    fs::path report = fs::path(testing::TempDir()) / "citydrive-city.json";
    fs::remove(shot);
    // The first three --camera values are the position: 900 up and 1500 south of the origin.
    Outcome r = Citydrive("--scene city-fly --seed 1 --frames 2 --resolution 320x180 --camera 0,900,-1500,0,40 --screenshot '" +
                              shot.string() + "' --report '" + report.string() + "'",
                          kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    uint8_t* data = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr) << "no PNG at " << shot;
    std::vector<uint8_t> rgb(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    auto at = [&](int x, int y) {
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    // Row 176 is checked at seven columns, x 10 to 310; blue must lead red by more than 30 steps
    // at each.
    for (int x = 10; x < w; x += 50) {
        auto c = at(x, h - 4);
        EXPECT_GT(c[2], c[0] + 30) << "sea at the bottom, x " << x;
    }
    std::set<int> colours;
    // The middle half each way is x 80 to 239 and y 45 to 134, 14400 pixels in all.
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            auto c = at(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
        }
    EXPECT_GT(colours.size(), 300u) << "the city's middle has streets, roofs and trees";

    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_GT(j["drawCallsPerFrame"]["max"].get<double>(), 0.0);
    EXPECT_GE(j["objects"]["gameObjects"].get<int>(), 10000);
    EXPECT_EQ(j["world"]["weather"], "Clear");
}
