// The weather cycle on a plain engine: the random start, the order of the presets, what a preset
// sets (fog, sky, sun, rain and splashes, the windows), the rain switch and the G key.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/world/WeatherSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::Vec4;

namespace {

// Nearly all values follow from two numbers, so presets built from different numbers can be told
// apart. Fog start 50 with rain 1500 gives fog red 0.05, fog end 500, rain angle 15, sun 0.5 and
// lit windows.
Weather Preset(const char* name, float fogStart, float rain) {
    Weather w;
    w.name = name;
    w.FogColor = Vec4(fogStart / 1000.0f, 0.5f, 0.5f, 1.0f);
    w.Fog_Start = fogStart;
    w.Fog_End = fogStart * 10;
    // Each preset gets a sky material of its own, so comparing the pointers shows which preset was
    // applied.
    w.SkyboxMat = std::make_shared<engine::Material>("Sky");
    w.RainVolume = rain;
    w.RainAngle = rain / 100.0f;
    w.SunIntensity = fogStart / 100.0f;
    w.WindowGlow = Vec4(rain > 0 ? 1.0f : 0.0f);
    return w;
}

class Weathers : public ::testing::Test {
protected:
    // No frame runs here, so a test can fill in its presets before the weather starts. Both
    // particle systems hang under the one rain object, which is switched and tilted as a whole.
    void SetUp() override {
        renderer = engine.AddSystem(engine::Renderer::Create(nullptr));
        input = engine.AddSystem(std::make_unique<engine::Input>());
        GameObject* root = GameObject::Create("Weather");
        GameObject* rain = GameObject::Create("Rain", &root->transform());
        GameObject* sun = GameObject::Create("Sun", &root->transform());
        weather = root->AddComponent<WeatherSystem>();
        weather->RainParticle = GameObject::Create("Drops", &rain->transform())->AddComponent<engine::ParticleSystem>();
        weather->RainSplashParticle = GameObject::Create("Splashes", &rain->transform())->AddComponent<engine::ParticleSystem>();
        weather->Sun = sun->AddComponent<engine::Light>();
        weather->LitWindows = std::make_shared<engine::Material>("Lit");
        rainObject = rain;
    }
    // The engine's random source at a seed whose first index below `count` is `index`.
    static void SeedFor(int index, int count) {
        // Tries the seeds 1, 2, 3 and so on. The index has to lie from 0 to count - 1, or the
        // search would not end.
        for (std::uint32_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, count) != index) continue;
            // The trial draw used up the first number, so the same seed is set again for the
            // weather to draw it.
            engine::Random::InitState(seed);
            return;
        }
    }
    // Needs at least one preset, as it indexes the list without a check.
    const Weather& Shown() { return weather->WeatherMode[static_cast<size_t>(weather->SelectedWeather)]; }
    void ExpectApplied(const Weather& w) {
        const engine::RenderSettings& s = renderer->Settings();
        EXPECT_TRUE(s.fog);
        EXPECT_EQ(s.fogColor, w.FogColor);
        EXPECT_EQ(s.fogStart, w.Fog_Start);
        EXPECT_EQ(s.fogEnd, w.Fog_End);
        EXPECT_EQ(s.skybox, w.SkyboxMat);
        EXPECT_EQ(weather->RainParticle->emissionRate, w.RainVolume);
        // The splashes come at 4 percent of the rain's rate: 1500 drops give 60 splashes.
        EXPECT_FLOAT_EQ(weather->RainSplashParticle->emissionRate, w.RainVolume * 0.04f);
        EXPECT_NEAR(rainObject->transform().LocalEulerAngles().z, w.RainAngle, 1e-3f);
        EXPECT_EQ(weather->Sun->intensity, w.SunIntensity);
        EXPECT_EQ(weather->LitWindows->GetColor("_EmissionColor"), w.WindowGlow);
    }

    engine::Engine engine;
    engine::Renderer* renderer = nullptr;
    engine::Input* input = nullptr;
    WeatherSystem* weather = nullptr;
    GameObject* rainObject = nullptr;
};

} // namespace

TEST_F(Weathers, FromARandomStartOfTwoTheCycleShowsZeroThenOneTwoZero) {
    weather->WeatherMode = {Preset("Clear", 300, 0), Preset("Rain", 50, 1500), Preset("Dusk", 150, 0)};
    // The start draws index 2 and then advances at once, so with three presets the first one shown
    // is 0.
    SeedFor(2, 3);
    engine.Frame(0.0f); // Start
    EXPECT_EQ(weather->SelectedWeather, 0);
    ExpectApplied(Shown());
    EXPECT_TRUE(rainObject->ActiveSelf());
    for (int expected : {1, 2, 0}) {
        weather->GoNextWeather();
        EXPECT_EQ(weather->SelectedWeather, expected);
        EXPECT_EQ(weather->CurrentName(), Shown().name);
        ExpectApplied(Shown());
    }
}

TEST_F(Weathers, WithOnePresetEveryAdvanceReappliesIt) {
    weather->WeatherMode = {Preset("Rain", 50, 1500)};
    engine.Frame(0.0f);
    for (int i = 0; i < 2; ++i) {
        // The fog colour and the rain rate are spoiled on purpose. The next preset is the same one
        // again, so without this an advance that wrote nothing would pass.
        renderer->Settings().fogColor = Vec4(0.0f);
        weather->RainParticle->emissionRate = 7;
        weather->GoNextWeather();
        EXPECT_EQ(weather->SelectedWeather, 0);
        ExpectApplied(weather->WeatherMode[0]);
    }
}

TEST_F(Weathers, WithoutPresetsNothingChangesAndNothingBreaks) {
    // An arbitrary value that no preset has set, which shows at the end whether the fog was
    // touched.
    renderer->Settings().fogStart = 123;
    engine.Frame(0.0f);
    weather->GoNextWeather();
    weather->ApplyFog();
    EXPECT_EQ(weather->SelectedWeather, 0);
    EXPECT_EQ(weather->CurrentName(), "");
    EXPECT_EQ(renderer->Settings().fogStart, 123);
}

TEST_F(Weathers, TheRainSwitchHidesTheWholeRainAndGAdvancesOncePerPress) {
    weather->WeatherMode = {Preset("Clear", 300, 0), Preset("Rain", 50, 1500), Preset("Dusk", 150, 0)};
    engine.Frame(0.0f);
    weather->RainOnOff(false);
    EXPECT_FALSE(rainObject->ActiveSelf());
    weather->RainOnOff(true);
    EXPECT_TRUE(rainObject->ActiveSelf());

    // The start is random in this test, so the expected preset is counted from the one shown now.
    const int before = weather->SelectedWeather;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_G;
    // One key-down event followed by two frames stands for a key that is held, and the press has
    // to count in the first of them alone.
    input->HandleEvent(e);
    engine.Frame(0.02f);
    engine.Frame(0.02f); // held: no second advance
    e.type = SDL_KEYUP;
    input->HandleEvent(e);
    engine.Frame(0.02f);
    // One step on for the whole press and release, wrapping from 2 to 0 if the start was at the
    // last preset.
    EXPECT_EQ(weather->SelectedWeather, (before + 1) % 3);
}
