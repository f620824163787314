// The rivals on the real main scene: three racers driving through the city, the companion
// escorting the player and the police helicopter over it. BM_RivalsLogicPerFrame: one frame of
// their own work (the racers', the companion's and their agents', the helicopter's).
// BM_PhysicsStep/0 and /1: one physics step without and with them (their bodies), and
// BM_CityFrame/0 and /1 a whole headless frame likewise. Budget: 0.2 ms per frame.
#include "MainSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/missions/HelicopterControl.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The racers beside the player, driving freely; the companion escorting; the helicopter shown.
// Either way the city then runs for a second, so its traffic is out on the roads.
void Rivals(MainSceneBench& game, bool on) {
    GameControl& control = *GameControl::instance;
    if (on) {
        engine::Transform& car = control.transform();
        int i = 0;
        for (const auto& racer : control.RacerAi) {
            racer->gameObject().SetActive(true);
            engine::GameObject* slot = engine::GameObject::Create("Slot");
            slot->transform().SetPositionAndRotation(car.Position() - car.Forward() * (8.0f * static_cast<float>(++i)), car.Rotation());
            racer->SetTransform(slot->transform());
            racer->AiPlayer->SetEnabled(true);
            racer->FreeCityDrive = true;
        }
        AiPlayerControl::instance->FriendlyEscortStart();
        control.Helicopter->SetActive(true);
    }
    for (int f = 0; f < 60; ++f) game.engine.Frame(kFrame);
}

void BM_RivalsLogicPerFrame(benchmark::State& state) {
    MainSceneBench game;
    Rivals(game, true);
    GameControl& control = *GameControl::instance;
    AiPlayerControl& companion = *AiPlayerControl::instance;
    HelicopterControl& helicopter = *control.Helicopter->GetComponent<HelicopterControl>();
    for (auto _ : state) {
        state.PauseTiming();
        game.engine.Frame(kFrame);
        state.ResumeTiming();
        for (const auto& racer : control.RacerAi) {
            racer->AiPlayer->Update();
            racer->Update();
        }
        companion.AiPlayer->Update();
        companion.Update();
        helicopter.Update();
    }
}
BENCHMARK(BM_RivalsLogicPerFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    MainSceneBench game;
    Rivals(game, state.range(0) != 0);
    auto* physics = game.engine.GetSystem<engine::PhysicsWorld>();
    for (auto _ : state) {
        state.PauseTiming();
        game.engine.Frame(kFrame);
        state.ResumeTiming();
        physics->FixedStep(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_CityFrame(benchmark::State& state) {
    MainSceneBench game;
    Rivals(game, state.range(0) != 0);
    for (auto _ : state) game.engine.Frame(kFrame);
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
