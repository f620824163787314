// The autopilot playing a street race, and the near misses, on the real main scene, traffic and
// all: one frame's share of its work (following the line, probing the traffic ahead, replanning at
// each checkpoint, picking the car to pass close), measured apart from the rest of the frame; and
// the same for the city's own cop chase (cutting the offender off) and helicopter mission (flying
// gate to gate over the roofs). Budget: 0.05 ms per frame.
#include "MainSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/BoxCollider.h"
#include "game/missions/Autopilot.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RoadRoute.h"
#include "game/scene/CityScene.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/CityLoader.h"

#include <benchmark/benchmark.h>

namespace {

bool LoadTheCity(benchmark::State& state, CityData& city) {
    std::string error;
    if (LoadCity(CityFile().string(), city, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_AutopilotPerFrame(benchmark::State& state) {
    MainSceneBench game;
    CityData city;
    if (!LoadTheCity(state, city)) return;
    GameControl& control = *GameControl::instance;
    engine::VehicleController& car = *CarAssistant::instance->VehicleControl;
    // A long race along the roads from where the car stands, a checkpoint every few hundred metres.
    const engine::Vec3 here = engine::WorldOrigin::ToCity(control.transform().Position());
    const std::vector<engine::Vec3> line = roadroute::Straightest(city, here, 0, 20000, false);
    engine::GameObject* o = engine::GameObject::Create("Mission point");
    engine::GameObject::Create("Marker")->transform().SetParent(&o->transform(), false);
    RacePoint& point = *o->AddComponent<RacePoint>();
    point.RacePointMode = static_cast<RacePoint::Mode>(state.range(0));
    point.TargetValue = 1e6f;
    for (std::size_t i = 0; point.RacePointMode == RacePoint::Mode::Sprint && i < line.size(); i += 20) {
        engine::GameObject* c = engine::GameObject::Create("Checkpoint");
        c->SetTag("CheckPoint");
        c->transform().SetPosition(engine::WorldOrigin::FromCity(line[i]));
        auto* box = c->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vec3(16, 6, 16));
        box->SetIsTrigger(true);
        point.CheckPoints.emplace_back(c);
    }
    game.engine.Frame(1.0f / 60.0f);
    point.PrepareToRace();
    point.RaceStart();
    for (int i = 0; i < 300; ++i) game.engine.Frame(1.0f / 60.0f); // past the countdown
    Autopilot autopilot(city);
    for (auto _ : state) {
        state.PauseTiming();
        point.LastCheckpointContactTimer = 0; // no respawn while measured
        game.engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        autopilot.PlayMission(point, car);
    }
    if (point.FinishRace) state.SkipWithError("the race ended while measured");
}
BENCHMARK(BM_AutopilotPerFrame)
    ->ArgName("mode")
    ->Arg(static_cast<int>(RacePoint::Mode::Sprint))
    ->Arg(static_cast<int>(RacePoint::Mode::PassNear))
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The city's own mission point of that mode, started and past its countdown, played for 50 s.
void PlayShipped(benchmark::State& state, RacePoint::Mode mode) {
    MainSceneBench game;
    CityData city;
    if (!LoadTheCity(state, city)) return;
    RacePoint* point = nullptr;
    for (const auto& o : game.engine.Objects())
        if (RacePoint* p = o->IsDestroyed() ? nullptr : o->GetComponent<RacePoint>(); p && p->RacePointMode == mode) point = p;
    if (!point) {
        state.SkipWithError("no such mission point");
        return;
    }
    game.engine.Frame(1.0f / 60.0f);
    point->PrepareToRace();
    point->RaceStart();
    while (point->CountDown > -0.5f) game.engine.Frame(1.0f / 60.0f);
    engine::VehicleController& car = *CarAssistant::instance->VehicleControl;
    Autopilot autopilot(city);
    for (auto _ : state) {
        state.PauseTiming();
        game.engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        autopilot.PlayMission(*point, car);
    }
}

void BM_AutopilotCopChasePerFrame(benchmark::State& state) { PlayShipped(state, RacePoint::Mode::CopChase); }
BENCHMARK(BM_AutopilotCopChasePerFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_AutopilotHelicopterPerFrame(benchmark::State& state) { PlayShipped(state, RacePoint::Mode::Helicopter); }
BENCHMARK(BM_AutopilotHelicopterPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
