// A frame over many active components, and the cost of the lifecycle around it.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Empty : engine::Component {
    void Update() override {}
    void LateUpdate() override {}
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    engine.Frame(0.0f); // runs Start
    for (auto _ : state) engine.Frame(0.0f); // no fixed step owed: Update and LateUpdate only
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObject(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    for (auto _ : state) {
        engine::GameObject* o = engine::GameObject::Create("x");
        o->AddComponent<Empty>();
        engine::Destroy(o);
        engine.Frame(0.0f);
    }
}
BENCHMARK(BM_CreateAndDestroyObject)->Unit(benchmark::kMicrosecond);

} // namespace
