// The CPU side of a frame: culling and batching a city of instanced meshes, building UI geometry,
// stepping particles. No GPU: these are the renderer's own costs, whatever the driver adds.
#include "engine/assets/MeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiGeometry.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// A grid of boxes around a camera in the middle, in three materials and two meshes.
void BM_PrepareView(benchmark::State& state) {
    Engine engine;
    auto box = Mesh::FromData(MeshBuilder::Box(Vec3(1.0f))), sphere = Mesh::Sphere(1, 12, 8);
    std::shared_ptr<Material> materials[3] = {std::make_shared<Material>(), std::make_shared<Material>(),
                                              std::make_shared<Material>()};
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = GameObject::Create("Box");
        // Rows of 50, 9 units apart. 2000 boxes reach z = 171, but 10000 make 200 rows up to z =
        // 1611, far beyond the camera's far clip of 600, so the larger run adds many objects out
        // of view.
        o->transform().SetPosition({float(i % 50 - 25) * 9.0f, 0, float(i / 50 - 20) * 9.0f});
        // Mesh and material change with different periods, 7 and 3, so all six pairs occur and
        // neighbours in creation order differ in material; batching has to gather them.
        o->AddComponent<MeshRenderer>(i % 7 == 0 ? sphere : box, materials[i % 3]);
    }
    GameObject* c = GameObject::Create("Camera");
    c->transform().SetPosition({0, 15, -60});
    c->transform().LookAt({0, 0, 0});
    Camera* camera = c->AddComponent<Camera>();
    camera->farClip = 600;
    RenderSettings settings;
    SceneView view;
    for (auto _ : state) {
        view.Build(*camera, 16.0f / 9.0f, settings, nullptr);
        benchmark::DoNotOptimize(view.instances.data());
    }
    // Nothing moves between iterations, so the counts of the last build stand for them all.
    state.counters["visible"] = view.visibleRenderers;
    state.counters["batches"] = double(view.opaque.size());
    // Counts every renderer in the scene, visible or not, so the rate includes the culled ones.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PrepareView)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UiGeometry200(benchmark::State& state) {
    UiGeometry ui;
    for (auto _ : state) {
        // Without this the geometry of every iteration would pile up and each pass would work on a
        // longer list.
        ui.Clear();
        // 49 squares to a row, so 190 fill three rows and 43 places of a fourth; with the ten
        // radial fills below that makes 200 elements.
        for (int i = 0; i < 190; ++i) ui.AddRect({float(i % 49) * 22.0f, float(i / 49) * 22.0f, 18, 18}, Vec4(0.5f));
        for (int i = 0; i < 10; ++i)
            ui.AddFilledRect({0, 0, 64, 64}, Vec4(1), nullptr, {0, 0, 1, 1}, UiFill::Radial360, 0.7f, 2, true);
        benchmark::DoNotOptimize(ui.Vertices().data());
    }
}
BENCHMARK(BM_UiGeometry200)->Unit(benchmark::kMicrosecond);

void BM_RainStep(benchmark::State& state) {
    Engine engine;
    auto* rain = GameObject::Create("Rain")->AddComponent<ParticleSystem>(ParticleLook::Rain);
    // Two simulated seconds before timing, so the loop does not measure a system that is still
    // nearly empty.
    for (int i = 0; i < 120; ++i) rain->Simulate(1.0f / 60.0f); // fill up
    for (auto _ : state) rain->Simulate(1.0f / 60.0f);
    state.counters["particles"] = rain->ParticleCount();
}
BENCHMARK(BM_RainStep)->Unit(benchmark::kMicrosecond);

} // namespace
