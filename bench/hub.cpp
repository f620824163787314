// The UI hub and the gameplay controller while the car drives through the city on the real main
// scene: one frame's share of their work (each physics step's, each frame's and the after-frame
// one), measured apart from the rest of the frame. Budget: 0.1 ms per frame together.
#include "MainSceneBench.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HubAndGameControlPerFrame(benchmark::State& state) {
    MainSceneBench game;
    GameControl& control = *GameControl::instance;
    GameUiController& ui = *GameUiController::instance;
    engine::RigidBody& body = *control.GetComponent<engine::RigidBody>();
    for (auto _ : state) {
        state.PauseTiming();
        body.SetVelocity(control.transform().Forward() * 20.0f); // 72 km/h
        game.engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        ui.FixedUpdate();
        ui.Update();
        control.Update();
        ui.LateUpdate();
    }
}
BENCHMARK(BM_HubAndGameControlPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
