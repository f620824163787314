// The screen resolution and frame rate chosen from the quality setting.
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/GarageController.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

struct Screen {
    int width, height;
};

// ResulationSet on a device of that native size with that quality: the screen and frame rate after.
struct Outcome {
    int width, height, frameRate;
    float newHeight;
};

Outcome Apply(Screen device, int quality) {
    TestProfile profile;
    engine::Engine engine;
    engine::WindowSettings ws;
    ws.headless = true;
    ws.width = device.width;
    ws.height = device.height;
    ws.targetFrameRate = 45; // neither 30, 60 nor 120: shows when the rule leaves it alone
    engine::Window* window = engine.AddSystem(engine::Window::Create(ws));
    auto* garage = engine::GameObject::Create("GarageController")->AddComponent<GarageController>();
    engine::PlayerPrefs::SetInt("QUALITY", quality); // after the first-run seeding
    GarageController::ResWidth = static_cast<float>(device.width);
    GarageController::ResHeight = static_cast<float>(device.height);
    garage->ResulationSet();
    return {window->Width(), window->Height(), window->TargetFrameRate(), garage->NewHeight};
}

} // namespace

TEST(Resolution, QualityPicksTheWidthKeepingTheNativeAspect) {
    struct Case {
        Screen device;
        int quality;
        Outcome expected;
    } cases[] = {
        {{2400, 1080}, 0, {1000, 450, 30, 450.00003f}}, // 41.666668 × 10.8
        {{2400, 1080}, 1, {1600, 720, 60, 720}},
        {{2400, 1080}, 2, {2400, 1080, 120, 0}},
        // 1600 / 19.2 × 10.8 is 899.99994 in 32-bit floats: truncated to 899.
        {{1920, 1080}, 1, {1600, 899, 60, 899.99994f}},
        // Narrower than the target: the size stays, the frame rate is still set.
        {{1280, 720}, 1, {1280, 720, 60, 0}},
        {{1000, 600}, 0, {1000, 600, 30, 0}},
        // Any other quality changes nothing.
        {{2400, 1080}, 3, {2400, 1080, 45, 0}},
        {{2400, 1080}, -1, {2400, 1080, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.device.width) + "x" + std::to_string(c.device.height) + " quality " +
                     std::to_string(c.quality));
        Outcome o = Apply(c.device, c.quality);
        EXPECT_EQ(o.width, c.expected.width);
        EXPECT_EQ(o.height, c.expected.height);
        EXPECT_EQ(o.frameRate, c.expected.frameRate);
        EXPECT_EQ(o.newHeight, c.expected.newHeight);
    }
}

TEST(Resolution, TheNativeSizeIsCapturedOnceAndOutlivesAReload) {
    TestProfile profile;
    GarageController::ResWidth = GarageController::ResHeight = 0;
    SceneHarness game(1920, 1080);
    engine::PlayerPrefs::SetInt("FIRST OPEN 1", 1);
    engine::PlayerPrefs::SetInt("QUALITY", 1);
    game.Load(1);
    EXPECT_EQ(GarageController::ResWidth, 1920);
    EXPECT_EQ(game.Window().Width(), 1600) << "the UI re-applies the stored quality at start-up";
    EXPECT_EQ(game.Window().Height(), 899);
    game.StepSeconds(1.1f);
    EXPECT_EQ(game.Window().Width(), 1600) << "and the garage's rule a second later agrees";
    EXPECT_EQ(game.Window().Height(), 899);

    // Back through the start scene: the reduced screen is not taken for the native one.
    game.Load(0);
    game.StepSeconds(2.1f);
    ASSERT_EQ(game.Scene(), 1);
    EXPECT_EQ(GarageController::ResWidth, 1920);
    EXPECT_EQ(GarageController::ResHeight, 1080);
    engine::PlayerPrefs::SetInt("QUALITY", 2);
    game.StepSeconds(1.1f);
    EXPECT_EQ(game.Window().Width(), 1920) << "high quality goes back to the native size";
    EXPECT_EQ(game.Window().Height(), 1080);
    EXPECT_EQ(game.Window().TargetFrameRate(), 120);
}
