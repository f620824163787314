// The real main scene with everything on at once that the game has: n traffic cars, a police
// pursuit with the helicopter up, a running checkpoint race, the pedestrians, rain and the HUD.
// Per frame, median and 99th percentile: the game's logic (without the UI's layout), physics, our
// render submission (headless: preparing every view, no GL), the UI (layout and painting), the
// mesh batches the views hand the GPU (each at least one draw call; the main camera's street view
// is the only view, the minimap a picture in the HUD), those of the sun's shadow pass, and the peak
// resident memory.
// The submission figure leaves out the UI's painting, which the UI figure carries.
// Budgets: logic + physics <= 1.0 ms with 40 cars, submission <= 2 ms, <= 400 MB.
#include "MainSceneBench.h"

#include "game/world/PoliceCarControl.h"
#include "game/world/WeatherSystem.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

void BM_FullSceneFrame(benchmark::State& state) {
    MainSceneBench game;
    TrafficControl* traffic = TrafficControl::instance.get();
    PoliceCarControl* police = PoliceCarControl::instance.get();
    WeatherSystem* weather = WeatherSystem::instance.get();
    if (!traffic || !police || !weather) {
        state.SkipWithError("the main scene lacks its traffic, police or weather");
        return;
    }
    TrafficPoolOf(*traffic, static_cast<size_t>(state.range(0)));
    traffic->ResetAllTrafficCars();
    for (size_t i = 0; i < weather->WeatherMode.size() && weather->CurrentName() != "Rain"; ++i) weather->GoNextWeather();
    // Along the street the car stands on: the race starts it where it is.
    const engine::Vec3 ahead = GameControl::instance->transform().Forward() * 30.0f;
    RacePoint& race = RunMission(game, RacePoint::Mode::Sprint, engine::Vec3(0.0f), ahead);
    police->PoliceActivating(true);
    auto keepGoing = [&] {
        police->TargetHealth = 300;       // pressure enough for the helicopter, never busted
        race.LastCheckpointContactTimer = 0; // no respawn while measured
    };
    for (int i = 0; i < 180; ++i) {
        keepGoing();
        game.engine.Frame(1.0f / 60.0f);
    }
    const engine::Renderer& renderer = *game.engine.GetSystem<engine::Renderer>();
    const engine::UiSystem& ui = engine::UiSystem::Of(game.engine);
    FrameSeries frames;
    for (auto _ : state) {
        keepGoing();
        game.engine.Frame(1.0f / 60.0f);
        const engine::FrameTiming& t = game.engine.LastFrameTiming();
        const engine::RenderStats& r = renderer.Stats();
        const double layout = ui.LastLayoutMs();
        frames.Add("logicMs", std::max(t.update - layout, 0.0));
        frames.Add("physicsMs", t.physics);
        frames.Add("logicPhysicsMs", std::max(t.update - layout, 0.0) + t.physics);
        frames.Add("submitMs", r.submitMs - r.uiMs);
        frames.Add("uiMs", layout + r.uiMs);
        frames.Add("batches", r.batches);
        frames.Add("shadowBatches", r.shadowBatches);
        state.SetIterationTime((t.update + t.physics + r.submitMs) / 1000.0);
    }
    frames.Report(state);
    state.counters["views"] = static_cast<double>(renderer.Views().size());
    state.counters["onRoads"] = traffic->ActiveTrafficCars();
    state.counters["helicopter"] = GameControl::instance->Helicopter && GameControl::instance->Helicopter->ActiveSelf();
    state.counters["raining"] = weather->CurrentName() == "Rain";
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FullSceneFrame)->Arg(20)->Arg(40)->Arg(80)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
