// A mission point while its mission runs on the real main scene: one frame's share of its work
// (the per-frame step with the mode's rule and the after-frame hold), measured apart from the rest
// of the frame, for a checkpoint race and a timed free mode. Budget: 0.05 ms per frame.
#include "MainSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/ui/GameUiController.h"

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

} // namespace
