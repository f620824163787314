// Navigation on the shipped city: loading the city with its navigation mesh, and a path query
// across the whole town. Budgets: load <= 1 s, path query <= 2 ms.
#include "engine/nav/NavMesh.h"
#include "game/world/CityLoader.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <sys/resource.h>

#include <filesystem>
#include <memory>

namespace {

const std::string kCityFile = std::string(CITYDRIVE_ASSETS_DIR) + "/city/city.json";

std::string NavMeshFile(const CityData& city) {
    return (std::filesystem::path(kCityFile).parent_path() / city.navMesh).string();
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadCityWithNavMesh(benchmark::State& state) {
    for (auto _ : state) {
        CityData city;
        std::string error;
        if (!LoadCity(kCityFile, city, error)) state.SkipWithError(error.c_str());
        auto mesh = engine::NavMesh::Load(NavMeshFile(city), error);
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
    const auto mesh = engine::NavMesh::Load(NavMeshFile(city), error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The two spawn points farthest apart.
    glm::vec3 from{}, to{};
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
    state.counters["straight_m"] = best;
}
BENCHMARK(BM_PathAcrossTheCity)->Unit(benchmark::kMicrosecond);

} // namespace
