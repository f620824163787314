// Navigation on the shipped city: loading the city with its navigation mesh, a path query across
// the whole town, and eight agents driving. Budgets: load <= 1 s, path query <= 2 ms, eight agents
// <= 0.2 ms per frame.
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/world/CityLoader.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <sys/resource.h>

#include <memory>

namespace {

// Each benchmark loads the city for itself: LoadCity fills a CityData, and LoadCityNavMesh then
// needs that filled data to return the mesh, so the order is fixed. The load benchmark times both
// calls, while the other two load before their timed loop and stop with an error if either call
// fails. Their routes run between entries of the city's spawnPoints.
const std::string kCityFile = std::string(CITYDRIVE_ASSETS_DIR) + "/city/city.json";

// Linux gives ru_maxrss in KiB, so 1024 turns it into MiB. It is the high-water mark of the whole
// process: it includes whatever ran earlier and does not fall when a city is freed.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadCityWithNavMesh(benchmark::State& state) {
    for (auto _ : state) {
        // Declared inside the loop, so freeing the previous city and mesh is part of the measured
        // time.
        CityData city;
        std::string error;
        if (!LoadCity(kCityFile, city, error)) state.SkipWithError(error.c_str());
        auto mesh = LoadCityNavMesh(kCityFile, city, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_LoadCityWithNavMesh)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTheCity(benchmark::State& state) {
    CityData city;
    std::string error;
    if (!LoadCity(kCityFile, city, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto mesh = LoadCityNavMesh(kCityFile, city, error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The two spawn points farthest apart.
    glm::vec3 from{}, to{};
    // Below any real distance, so the first pair compared is always taken, even a point with
    // itself at distance 0.
    float best = -1.0f;
    for (const Pose& a : city.spawnPoints)
        for (const Pose& b : city.spawnPoints)
            if (glm::length(a.position - b.position) > best) {
                best = glm::length(a.position - b.position);
                from = a.position;
                to = b.position;
            }
    std::vector<glm::vec3> corners;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh->CalculatePath(from, to, corners));
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    // The straight-line distance between the two ends, to set beside the corner count of the path
    // found.
    state.counters["straight_m"] = best;
}
BENCHMARK(BM_PathAcrossTheCity)->Unit(benchmark::kMicrosecond);

// One frame of eight agents driving between spawn points at racing speed; a new destination,
// when one arrives, is given outside the timing.
void BM_EightAgentsPerFrame(benchmark::State& state) {
    CityData city;
    std::string error;
    if (!LoadCity(kCityFile, city, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto mesh = LoadCityNavMesh(kCityFile, city, error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine engine;
    // The system takes ownership here; the local mesh pointer is null afterwards.
    engine.AddSystem(std::make_unique<engine::NavMeshSystem>(std::move(mesh)));
    const auto& spawns = city.spawnPoints;
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* o = engine::GameObject::Create("racer");
        // The modulo lets eight agents share a shorter list of spawn points, but the list must
        // hold at least one.
        o->transform().SetPosition(spawns[i % spawns.size()].position);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        agent->speed = 40.0f;
        agent->angularSpeed = 2400.0f;
        agent->acceleration = 240.0f;
        // Three entries further on, wrapping at the end: with ten spawn points, agent 7 starts at
        // 7 and heads for 0.
        agent->SetDestination(spawns[(i + 3) % spawns.size()].position);
        agents.push_back(agent);
    }
    // Shared by all the agents, so new destinations are handed out in list order, whichever agent
    // arrives first.
    std::size_t next = 0;
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        for (engine::NavMeshAgent* agent : agents)
            if (!agent->HasPath()) {
                state.PauseTiming();
                agent->SetDestination(spawns[next++ % spawns.size()].position);
                state.ResumeTiming();
            }
    }
}
BENCHMARK(BM_EightAgentsPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
