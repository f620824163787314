// A mission point while its mission runs on the real main scene: one frame's share of its work
// (the per-frame step with the mode's rule and the after-frame hold), measured apart from the rest
// of the frame, for a checkpoint race and a timed free mode, and its route. Budget: 0.05 ms per frame.
#include "MainSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UiLine.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RunningMissionPerFrame(benchmark::State& state) {
    MainSceneBench game;
    GameControl& control = *GameControl::instance;
    RacePoint& point = RunMission(game, static_cast<RacePoint::Mode>(state.range(0)), {0.0f, 0.0f, 400.0f}, {0.0f, 0.0f, 80.0f});
    engine::RigidBody& body = *control.GetComponent<engine::RigidBody>();
    for (auto _ : state) {
        state.PauseTiming();
        body.SetVelocity(control.transform().Forward() * 20.0f);
        point.LastCheckpointContactTimer = 0; // no respawn while measured
        point.SupporterLeftTimer = 120;       // nor the end of a timed mode
        game.engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        point.Update();
        point.LateUpdate();
    }
    if (point.FinishRace) state.SkipWithError("the mission ended while measured");
}
BENCHMARK(BM_RunningMissionPerFrame)
    ->Arg(static_cast<int>(RacePoint::Mode::Sprint))
    ->Arg(static_cast<int>(RacePoint::Mode::Speed))
    ->Unit(benchmark::kMicrosecond);

// The route to a target 1 km or so away by road: computing it again (twice a second), and each
// frame's share of drawing it (the street band's ribbon, the two map lines) and of turning the
// arrow. Per frame at 60 frames a second: recompute / 30 + the frame's share.
struct RouteBench {
    MainSceneBench game;
    NavigationDebugger& route = *NavigationDebugger::instance;
    RouteBench() {
        GameControl& control = *GameControl::instance;
        engine::GameObject* target = nullptr;
        float best = 1e9f;
        for (const auto& spawn : control.PlayerSpawnPosList) {
            const float d = std::abs(glm::distance(spawn->transform().Position(), control.transform().Position()) - 1000.0f);
            if (d < best) {
                best = d;
                target = spawn.get();
            }
        }
        route.NavigationOpen(*target);
        for (int i = 0; i < 12; ++i) game.engine.Frame(1.0f / 60.0f);
    }
};

void BM_RouteRecompute(benchmark::State& state) {
    RouteBench bench;
    for (auto _ : state) bench.route.Route();
    state.counters["corners"] = static_cast<double>(bench.route.LineMesh->PositionCount());
}
BENCHMARK(BM_RouteRecompute)->Unit(benchmark::kMicrosecond);

void BM_RouteFrameShare(benchmark::State& state) {
    RouteBench bench;
    std::vector<engine::LineVertex> vertices;
    std::vector<uint32_t> indices;
    engine::UiDrawBatch batch;
    const engine::Mat4 matrix(1.0f);
    for (auto _ : state) {
        vertices.clear();
        indices.clear();
        batch.items.clear();
        bench.route.LateUpdate();
        bench.route.LineMesh->BuildRibbon(engine::Vec3(0.0f, 3.0f, 0.0f), vertices, indices);
        for (const auto& line : bench.route.LineMeshNavigator)
            line->Draw({matrix, engine::Rect{}, 1.0f, false, engine::Rect{}, false, batch});
        benchmark::DoNotOptimize(batch.items.data());
    }
}
BENCHMARK(BM_RouteFrameShare)->Unit(benchmark::kMicrosecond);

} // namespace
