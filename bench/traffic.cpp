// The player's car in the real main scene with n traffic cars on wheels and their manager (the
// pedestrians and the weather running as they do): the logic and physics of one 60 fps frame
// (rendering left out), after the cars have spread out, as median and 99th percentile per frame,
// with the two parts apart. Budget: logic + physics <= 1.0 ms median with 40 cars, about linear.
#include "MainSceneBench.h"
#include "game/world/TrafficCarControl.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TrafficFrame(benchmark::State& state) {
    MainSceneBench bench;
    TrafficControl* traffic = TrafficControl::instance.get();
    if (!traffic) {
        state.SkipWithError("no traffic in the main scene");
        return;
    }
    TrafficPoolOf(*traffic, static_cast<size_t>(state.range(0)));
    traffic->ResetAllTrafficCars();
    for (int i = 0; i < 180; ++i) bench.engine.Frame(1.0f / 60.0f);
    FrameSeries frames;
    for (auto _ : state) {
        bench.engine.Frame(1.0f / 60.0f);
        const engine::FrameTiming& t = bench.engine.LastFrameTiming();
        frames.Add("logicPhysicsMs", t.update + t.physics);
        frames.Add("logicMs", t.update);
        frames.Add("physicsMs", t.physics);
        state.SetIterationTime((t.update + t.physics) / 1000.0);
    }
    frames.Report(state);
    state.counters["onRoads"] = traffic->ActiveTrafficCars();
    int gliding = 0;
    for (const auto& car : traffic->SpawnedTrafficCars)
        if (const auto* control = car ? car->GetComponent<TrafficCarControl>() : nullptr) gliding += control->Distant();
    state.counters["gliding"] = gliding; // far cars off their wheels at the end
}
BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(20)->Arg(40)->Arg(80)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
