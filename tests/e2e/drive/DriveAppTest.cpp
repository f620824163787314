// The citydrive executable: scenes chosen by name or number, the city first; the test ground's picture
// from the chase camera.
#include "support/CitydriveProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

} // namespace

// Runs the real executable without a window. The empty argument string covers the default scene;
// the others choose a scene by name or by number.
TEST(DriveApp, TheGameStartsInTheCityAndFindsScenesByNameOrNumber) {
    for (const char* args : {"", "--scene drive", "--scene 2", "--scene city-fly"}) {
        SCOPED_TRACE(args);
        // 100 frames of 0.02 s are 2 s of game time.
        Outcome r = Citydrive(std::string("--headless --frames 100 --fixed-dt 0.02 ") + args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The output is searched as well, because a run can log an error and still exit with 0.
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    }
    // Past the two-second splash the player is in the main scene's city view, not in the garage.
    fs::path report = fs::path(testing::TempDir()) / "citydrive-start-report.json";
    // A report left by an earlier run must not be able to satisfy the checks below.
    fs::remove(report);
    // 130 frames of 0.02 s are 2.6 s, which leaves 0.6 s after the splash.
    Outcome start = Citydrive("--headless --frames 130 --fixed-dt 0.02 --report '" + report.string() + "'");
    ASSERT_EQ(start.exitCode, 0) << start.output;
    std::ifstream in(report);
    // The last argument turns parse exceptions off: a missing or malformed report gives a
    // discarded value, which the next line turns into a readable failure.
    nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << "no report at " << report;
    // The fallbacks -1 and "" match no expected value, so an absent key fails the test.
    EXPECT_EQ(r.value("scene", -1), 1);
    EXPECT_EQ(r.value("view", ""), "city");

    // An unknown scene has to end the run with exit code 2 and name the scene it was asked for.
    Outcome bad = Citydrive("--headless --frames 1 --scene nowhere");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("no scene 'nowhere'"), std::string::npos) << bad.output;
}

TEST(DriveApp, TheChaseCameraShowsTheRedCarOnTheRoadUnderTheSky) {
    fs::path shot = fs::path(testing::TempDir()) / "citydrive-drive.png";
    fs::remove(shot);
    Outcome r = Citydrive("--scene drive --frames 60 --fixed-dt 0.02 --screenshot '" + shot.string() + "'", kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels gives packed RGB whatever the file holds, which the index arithmetic
    // in count relies on.
    uint8_t* data = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr) << "no PNG at " << shot;
    std::vector<uint8_t> rgb(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    // Counts the pixels that pass a colour test in a rectangle whose right and bottom edges are
    // excluded. Row 0 is the top of the picture. The rectangle must lie inside the picture, as the
    // index is not checked.
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
                n += test(int(p[0]), int(p[1]), int(p[2]));
            }
        return n;
    };
    // Red has to dominate both other channels: (180, 60, 50) passes, while (180, 100, 50) fails
    // because 180 is not above 200.
    auto red = [](int r, int g, int b) { return r > 120 && r > 2 * g && r > 2 * b; };
    auto sky = [](int r, int, int b) { return b > 150 && b > r + 20; };
    auto grey = [](int r, int g, int b) { return std::abs(r - g) < 12 && std::abs(g - b) < 14 && r > 25 && r < 140; };
    // The car fills the middle of the lower half; the sky the top band; the road the bottom corners.
    EXPECT_GT(count(w * 3 / 8, h / 2 - h / 10, w * 5 / 8, h * 3 / 4, red), w * h / 60) << "the red car";
    // The band is a fifth of the picture and an eighth is required, so 62.5% of it must be sky.
    EXPECT_GT(count(0, 0, w, h / 5, sky), w * h / 8) << "the sky";
    // The corner is a sixteenth of the picture and a fortieth is required, so 40% of it must be
    // grey.
    EXPECT_GT(count(0, h * 3 / 4, w / 4, h, grey), w * h / 40) << "the road";
}
