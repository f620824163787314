// The garage as the player drives it, on the real main scene (headless, real fonts): building the
// scene, the refresh that re-applies a car's every choice, browsing to the next car, and a tap on
// a colour.
#include "MainSceneBench.h"
#include "game/garage/GarageController.h"

#include <benchmark/benchmark.h>

namespace {

struct Game : MainSceneBench {
    GarageController& Garage() { return *GarageController::instance; }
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
