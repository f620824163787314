// The police pursuit on the real main scene. BM_PoliceLogicPerFrame: one frame's share of the
// police car's own work (a physics step's, the frame's and the after-frame one).
// BM_CityFrame/0 and /1: a whole headless frame without and with the pursuit, so the difference
// is what the pursuit adds, its car's physics included. Budget: 0.05 ms per frame.
#include "MainSceneBench.h"
#include "game/missions/GameControl.h"
#include "game/world/PoliceCarControl.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PoliceLogicPerFrame(benchmark::State& state) {
    MainSceneBench game;
    PoliceCarControl& police = *PoliceCarControl::instance;
    police.PoliceActivating(true);
    for (auto _ : state) {
        state.PauseTiming();
        game.engine.Frame(1.0f / 60.0f);
        police.TargetHealth = 300; // pressure without busting or escaping
        state.ResumeTiming();
        police.FixedUpdate();
        police.Update();
        police.LateUpdate();
    }
}
BENCHMARK(BM_PoliceLogicPerFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_CityFrame(benchmark::State& state) {
    MainSceneBench game;
    PoliceCarControl& police = *PoliceCarControl::instance;
    if (state.range(0)) police.PoliceActivating(true);
    for (auto _ : state) {
        game.engine.Frame(1.0f / 60.0f);
        state.PauseTiming();
        police.TargetHealth = 300;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
