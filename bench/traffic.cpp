// The player's car in the real main scene with n traffic cars on wheels and their manager: the
// logic and physics of one 60 fps frame (rendering left out), after the cars have spread out.
#include "MainSceneBench.h"

#include "engine/core/GameObject.h"
#include "game/world/TrafficControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The pool grown by copies of its own cars, or cut down by hiding the rest.
void PoolOf(TrafficControl& traffic, size_t n) {
    const size_t shipped = traffic.SpawnedTrafficCars.size();
    for (size_t i = shipped; i < n; ++i)
        traffic.SpawnedTrafficCars.push_back(engine::Instantiate(*traffic.SpawnedTrafficCars[i % shipped], &traffic.AllTrafficCarsParent->transform()));
    for (size_t i = n; i < traffic.SpawnedTrafficCars.size(); ++i) traffic.SpawnedTrafficCars[i]->SetActive(false);
    traffic.SpawnedTrafficCars.resize(n);
}

void BM_TrafficFrame(benchmark::State& state) {
    MainSceneBench bench;
    TrafficControl* traffic = TrafficControl::instance.get();
    if (!traffic) {
        state.SkipWithError("no traffic in the main scene");
        return;
    }
    PoolOf(*traffic, static_cast<size_t>(state.range(0)));
    traffic->ResetAllTrafficCars();
    for (int i = 0; i < 180; ++i) bench.engine.Frame(1.0f / 60.0f);
    std::vector<double> ms;
    for (auto _ : state) {
        bench.engine.Frame(1.0f / 60.0f);
        const engine::FrameTiming& t = bench.engine.LastFrameTiming();
        ms.push_back(t.update + t.physics);
        state.SetIterationTime(ms.back() / 1000.0);
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    state.counters["medianMs"] = ms[ms.size() / 2];
    state.counters["onRoads"] = traffic->ActiveTrafficCars();
}
BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(20)->Arg(40)->Arg(80)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
