// The garage as the player drives it, on the real main scene (headless, real fonts): building the
// scene, the refresh that re-applies a car's every choice, browsing to the next car, and a tap on
// a colour.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/GarageController.h"
#include "game/scene/GameScenes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct Game {
    Game() {
        std::string pattern = (fs::temp_directory_path() / "citydrive-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        store = std::move(engine::PrefsStore::Open(engine::PrefsStore::FileIn(folder)).store);
        engine::PlayerPrefs::Bind(store.get());
        measurer = std::make_unique<engine::ShapedTextMeasurer>(text);
        engine::TextMeasurer::SetCurrent(measurer.get());
        engine::WindowSettings ws;
        ws.headless = true;
        window = engine.AddSystem(engine::Window::Create(ws));
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine.AddSystem(engine::Renderer::Create(window))->SetTextEngine(&text);
        engine::UiSystem::Of(engine);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(1);
        engine.Frame(1.0f / 60.0f);
    }
    ~Game() {
        engine::TextMeasurer::SetCurrent(nullptr);
        engine::PlayerPrefs::Unbind();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    GarageController& Garage() { return *GarageController::instance; }

    fs::path folder;
    std::unique_ptr<engine::PrefsStore> store;
    engine::TextEngine text;
    std::unique_ptr<engine::ShapedTextMeasurer> measurer;
    engine::Engine engine;
    engine::Window* window = nullptr;
};

void BM_BuildTheMainScene(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.engine.LoadSceneNow(1);
        game.engine.Frame(1.0f / 60.0f); // the start-up steps
    }
}
BENCHMARK(BM_BuildTheMainScene)->Unit(benchmark::kMillisecond);

void BM_RefreshEveryChoice(benchmark::State& state) {
    Game game;
    game.Garage().UpgradeButton();
    game.Garage().PaintButton();
    for (auto _ : state) game.Garage().AllUpgradesChecking();
}
BENCHMARK(BM_RefreshEveryChoice)->Unit(benchmark::kMillisecond);

void BM_BrowseToTheNextCar(benchmark::State& state) {
    Game game;
    game.Garage().GarageButton();
    for (auto _ : state) {
        game.Garage().CarChange(false);
        game.engine.Frame(1.0f / 60.0f); // the previous body goes
    }
}
BENCHMARK(BM_BrowseToTheNextCar)->Unit(benchmark::kMillisecond);

void BM_TapAColour(benchmark::State& state) {
    Game game;
    game.Garage().UpgradeButton();
    game.Garage().PaintButton();
    int colour = 0;
    for (auto _ : state) {
        game.Garage().ColorSelect(colour);
        colour = (colour + 1) % 14;
    }
}
BENCHMARK(BM_TapAColour)->Unit(benchmark::kMicrosecond);

} // namespace
