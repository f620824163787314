// The city scene on the shipped city: building it (with its navigation mesh and colliders), what a
// street-level camera draws, and a fixed step of its physics with nothing moving. Budgets: load
// <= 1 s and <= 250 MB resident; <= 150 draw calls from the street (here: the batches of the view,
// the shadow pass and the sky); <= 0.1 ms for a fixed step of the static city.
#include "game/scene/CityScene.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneView.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>

using namespace engine;

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_AddCityToScene(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        if (!AddCityToScene(engine)) state.SkipWithError("the city cannot be loaded");
        engine.Frame(0.02f); // the awakes and the colliders entering the physics world
    }
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_AddCityToScene)->Unit(benchmark::kMillisecond)->Iterations(3);

// Eye height at every spawn point and mission site, looking along the street, with the sun's
// shadows on: the most batches any of those views needs.
void BM_StreetLevelView(benchmark::State& state) {
    Engine engine;
    CityObjects city;
    if (!AddCityToScene(engine, &city)) state.SkipWithError("the city cannot be loaded");
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform().SetLocalEulerAngles({50.0f, -35.0f, 0.0f});
    auto* sun = sunObject->AddComponent<Light>();
    sun->shadows = true;
    GameObject* c = GameObject::Create("Camera");
    Camera* camera = c->AddComponent<Camera>();
    camera->nearClip = 0.5f;
    camera->farClip = 3000.0f;
    engine.Frame(0.02f);
    RenderSettings settings;
    settings.shadows = true;
    settings.shadowDistance = 120.0f;
    std::vector<Transform*> spots = city.markers.spawnPoints->transform().Children();
    for (Transform* t : city.markers.missionSites->transform().Children()) spots.push_back(t);

    SceneView view;
    std::size_t most = 0, visible = 0;
    for (auto _ : state) {
        for (Transform* spot : spots) {
            c->transform().SetPositionAndRotation(spot->Position() + Vec3(0, 1.6f, 0), spot->Rotation());
            view.Build(*camera, 16.0f / 9.0f, settings, sun);
            const std::size_t batches = view.opaque.size() + view.transparent.size() + view.shadowCasters.size() + 1;
            if (batches > most) {
                most = batches;
                visible = static_cast<std::size_t>(view.visibleRenderers);
            }
        }
    }
    state.counters["most_draw_batches"] = static_cast<double>(most);
    state.counters["visible_renderers"] = static_cast<double>(visible);
    state.counters["views"] = static_cast<double>(spots.size());
}
BENCHMARK(BM_StreetLevelView)->Unit(benchmark::kMillisecond);

// The city's thousands of static colliders and triggers, with no body moving among them.
void BM_CityFixedStep(benchmark::State& state) {
    Engine engine;
    if (!AddCityToScene(engine)) state.SkipWithError("the city cannot be loaded");
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    PhysicsWorld& physics = *engine.GetSystem<PhysicsWorld>();
    for (auto _ : state) physics.FixedStep(0.02f);
}
BENCHMARK(BM_CityFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace
