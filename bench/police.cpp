// The police pursuit on the real main scene, rendering left out. Budget: the pursuit adds at most
// 0.05 ms of logic and physics to a frame.
// BM_PursuitFrame/0 and /1: headless 60 fps frames without and with a pursuit (the player's car
// standing, the police car chasing it, the pressure held at 300 so that the helicopter is out and
// nobody is busted), as mean and median per frame of the logic (logicMs, the UI's layout apart
// in uiLayoutMs) and of the physics (physicsMs): the difference between the two is what the
// pursuit adds, its car's wheel physics in physicsMs. The second argument 0 puts the traffic away:
// the pursuit moves the traffic around the player, so with it the two scenes differ by more than
// the police car costs.
// BM_PursuitPartPerFrame: a frame's share of each part's own work, timed on its own after a
// frame of the pursuit: the police car's logic (its physics step, frame and after-frame work)
// and the helicopter's.
#include "MainSceneBench.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/GameControl.h"
#include "game/missions/HelicopterControl.h"
#include "game/world/PoliceCarControl.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A pursuit under way: the police car has reached the player and the helicopter has come.
void StartPursuit(MainSceneBench& game) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    police.PoliceActivating(true);
    for (int i = 0; i < 180; ++i) {
        police.TargetHealth = 300;
        game.engine.Frame(kFrame);
    }
}

void BM_PursuitFrame(benchmark::State& state) {
    MainSceneBench game;
    PoliceCarControl& police = *PoliceCarControl::instance;
    if (!state.range(1)) TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    if (state.range(0)) StartPursuit(game);
    else
        for (int i = 0; i < 180; ++i) game.engine.Frame(kFrame);
    FrameSeries frames;
    double logic = 0, physics = 0, layout = 0;
    for (auto _ : state) {
        if (state.range(0)) police.TargetHealth = 300;
        game.engine.Frame(kFrame);
        const engine::FrameTiming& t = game.engine.LastFrameTiming();
        const double ui = engine::UiSystem::Of(game.engine).LastLayoutMs();
        frames.Add("logicMs", t.update - ui);
        frames.Add("uiLayoutMs", ui);
        frames.Add("physicsMs", t.physics);
        logic += t.update - ui;
        layout += ui;
        physics += t.physics;
        state.SetIterationTime((t.update + t.physics) / 1000.0);
    }
    frames.Report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["logicMsMean"] = logic / n;
    state.counters["uiLayoutMsMean"] = layout / n;
    state.counters["physicsMsMean"] = physics / n;
    state.counters["pursuit"] = police.Active();
}
BENCHMARK(BM_PursuitFrame)->ArgsProduct({{0, 1}, {1, 0}})->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

double MicrosecondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_PursuitPartPerFrame(benchmark::State& state) {
    MainSceneBench game;
    PoliceCarControl& police = *PoliceCarControl::instance;
    StartPursuit(game);
    HelicopterControl* helicopter = GameControl::instance->Helicopter->GetComponent<HelicopterControl>();
    // The 50 Hz physics step runs five times in six 60 fps frames.
    const double stepsPerFrame = kFrame / 0.02;
    FrameSeries parts;
    for (auto _ : state) {
        state.PauseTiming();
        police.TargetHealth = 300;
        game.engine.Frame(kFrame);
        // Straight after a frame, as the next one would find the caches.
        const double policeUs = MicrosecondsOf([&] { police.FixedUpdate(); }) * stepsPerFrame +
                                MicrosecondsOf([&] {
                                    police.Update();
                                    police.LateUpdate();
                                });
        const double helicopterUs = MicrosecondsOf([&] { helicopter->Update(); });
        parts.Add("policeLogicUs", policeUs);
        parts.Add("helicopterLogicUs", helicopterUs);
        state.ResumeTiming();
    }
    parts.Report(state);
    state.counters["helicopterOut"] = helicopter->gameObject().ActiveSelf();
}
BENCHMARK(BM_PursuitPartPerFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
