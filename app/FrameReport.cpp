/*
 * Gathers one sample per frame in plain vectors and reduces them to a JSON report at the end of a
 * run. Add only appends; Write sorts copies and leaves the samples as they are. Object counts,
 * world figures and the player's view are read live during Write, so it has to run while the scene
 * still exists. The pursuits and autoplay members are filled from outside before that.
 */
#include "app/FrameReport.h"

#include "engine/platform/Memory.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/ui/GameUiController.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/TrafficControl.h"
#include "game/world/WeatherSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>

namespace {

// Min, median, 99th percentile (nearest rank) and max.
nlohmann::json Summary(std::vector<double> values) {
    // With no samples, as for draw calls in a run without render stats, zeros keep the keys in the
    // report, and front() and back() are not reached on an empty vector.
    if (values.empty()) return {{"min", 0}, {"median", 0}, {"p99", 0}, {"max", 0}};
    // The vector is a by-value copy, so sorting does not disturb the frame order of the stored
    // samples.
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // Five values give values[2]; four give the mean of values[1] and values[2].
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // The rank counts from 1: for 250 samples 247.5 rounds up to 248, which is values[247]. With
    // fewer than 100 samples the rank equals n, so p99 is the maximum.
    size_t rank = std::max<size_t>(1, size_t(std::ceil(0.99 * double(n))));
    return {{"min", values.front()}, {"median", median}, {"p99", values[rank - 1]}, {"max", values.back()}};
}

template <class T> int CountOf(const std::vector<T*>& items, const engine::Engine& engine) {
    // The lists are asked for without naming an engine, so each item is matched to this one by the
    // address of its object's engine.
    return int(std::count_if(items.begin(), items.end(), [&](T* t) { return &t->gameObject().engine() == &engine; }));
}

// The living city: one field per part of it; parts missing from the scene read as none.
nlohmann::json World(const engine::Engine& engine) {
    nlohmann::json world = {{"originShifts", engine.OriginShifts()}};
    const TrafficControl* traffic = TrafficControl::instance.get();
    world["trafficCars"] = traffic ? traffic->ActiveTrafficCars() : 0;
    world["replacements"] = traffic ? traffic->Replacements() : 0;
    const PedestrianSidewalkControl* pedestrians = PedestrianSidewalkControl::instance.get();
    world["pedestrians"] = pedestrians ? pedestrians->ActiveCount() : 0;
    const WeatherSystem* weather = WeatherSystem::instance.get();
    world["weather"] = weather ? weather->CurrentName() : "";
    return world;
}

} // namespace

void FrameReport::Add(const engine::FrameTiming& t, const engine::RenderStats* render, double frameMs,
                      double uiLayoutMs) {
    update_.push_back(t.update);
    physics_.push_back(t.physics);
    render_.push_back(t.render);
    frame_.push_back(frameMs);
    // Layout time is part of update and is taken out here. The two are separate measurements, so
    // the difference is kept from going below 0. With update 4, layout 1 and uiMs 2, game logic
    // and UI both get 3.
    gameLogic_.push_back(std::max(t.update - uiLayoutMs, 0.0));
    ui_.push_back(uiLayoutMs + (render ? render->uiMs : 0.0));
    // Without render stats these three vectors do not grow, so they can be shorter than frame_ and
    // must not be matched to it by index.
    if (render) {
        submit_.push_back(render->submitMs);
        drawCalls_.push_back(render->drawCalls);
        batches_.push_back(render->batches);
    }
}

bool FrameReport::Write(const std::string& path, const engine::Engine& engine, const engine::Renderer* renderer,
                        double startupMs) const {
    using nlohmann::json;
    json objects = {{"gameObjects", engine.Objects().size()},
                    {"meshRenderers", CountOf(engine::MeshRenderer::AllRenderers(), engine)},
                    {"cameras", CountOf(engine::Camera::AllCameras(), engine)},
                    {"lights", CountOf(engine::Light::AllLights(), engine)},
                    {"particleSystems", CountOf(engine::ParticleSystem::AllSystems(), engine)},
                    {"lineRenderers", CountOf(engine::LineRenderer::AllLines(), engine)}};
    // Without a renderer these three keys are absent, unlike the timing summaries, which are then
    // written as zeros.
    if (renderer) {
        const engine::RenderStats& s = renderer->Stats();
        objects["visibleRenderers"] = s.visibleRenderers;
        objects["liveParticles"] = s.particles;
        objects["uiItems"] = s.uiItems;
    }
    // Where the player is at the end: the scene's build index and, in the main scene, its view.
    const GameUiController* ui = GameUiController::instance.get();
    json report = {
        {"frames", frame_.size()},
        {"scene", engine.ActiveSceneIndex()},
        {"view", ui ? (ui->IsPlayerInGarage ? "garage" : "city") : "none"},
        {"gpu", renderer && renderer->HasGpu()},
        {"startupMs", startupMs},
        {"cpuMs",
         {{"update", Summary(update_)},
          {"physics", Summary(physics_)},
          {"render", Summary(render_)},
          {"renderSubmission", Summary(submit_)},
          // The same frame split by who does the work: the game's components without the UI's
          // layout, and the UI (its layout in update, its painting in renderSubmission).
          {"gameLogic", Summary(gameLogic_)},
          {"ui", Summary(ui_)},
          {"frame", Summary(frame_)}}},
        {"drawCallsPerFrame", Summary(drawCalls_)},
        {"batchesPerFrame", Summary(batches_)},
        {"objects", objects},
        {"world", World(engine)},
        {"peakMemoryKb", engine::PeakResidentMemoryKb()},
    };
    if (!pursuits.empty()) report["pursuits"] = pursuits;
    if (autoplay) report["autoplay"] = *autoplay;
    std::ofstream out(path);
    out << report.dump(2) << "\n";
    // A file that did not open leaves the stream failed and the output above does nothing, so this
    // one check covers that case too.
    if (!out) {
        std::fprintf(stderr, "citydrive: cannot write the report %s\n", path.c_str());
        return false;
    }
    return true;
}
