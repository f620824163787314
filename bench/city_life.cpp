// The pedestrians and the weather on the real main scene: one frame's share of their work (the
// twelve walkers, their animators and the weather's key check), and a fixed physics step with the
// pool's bodies in the world against one without them. Budget: their share of the city's 1.0 ms
// of logic and physics per frame.
#include "MainSceneBench.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/WeatherSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_PedestriansAndWeatherPerFrame(benchmark::State& state) {
    MainSceneBench game;
    std::vector<PedestrianControl*> walkers;
    std::vector<engine::Animator*> animators;
    for (const auto& p : PedestrianSidewalkControl::instance->Pedestrians) {
        walkers.push_back(p->GetComponent<PedestrianControl>());
        animators.push_back(p->GetComponent<engine::Animator>());
    }
    WeatherSystem& weather = *WeatherSystem::instance;
    for (auto _ : state) {
        state.PauseTiming();
        game.engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        for (PedestrianControl* w : walkers) w->Update();
        for (engine::Animator* a : animators) a->Update();
        weather.Update();
    }
    state.counters["pedestrians"] = static_cast<double>(walkers.size());
}
BENCHMARK(BM_PedestriansAndWeatherPerFrame)->Unit(benchmark::kMicrosecond);

// Argument 1: the pool walks in the world; 0: it is switched off.
void BM_CityFixedStepWithPedestrians(benchmark::State& state) {
    MainSceneBench game;
    PedestrianSidewalkControl::instance->gameObject().SetActive(state.range(0) == 1);
    for (int i = 0; i < 3; ++i) game.engine.Frame(1.0f / 60.0f);
    engine::PhysicsWorld& physics = *game.engine.GetSystem<engine::PhysicsWorld>();
    for (auto _ : state) physics.FixedStep(0.02f);
}
BENCHMARK(BM_CityFixedStepWithPedestrians)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
