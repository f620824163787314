#pragma once
// The real main scene for a benchmark: headless, real fonts, a fresh profile in a folder of its own;
// and what the benches of its figures share: a traffic pool of any size, a running mission, and
// per-frame series reported as median and 99th percentile.
#include "engine/assets/ObjectTree.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/scene/GameScenes.h"
#include "game/world/TrafficControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct MainSceneBench {
    MainSceneBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        store = std::move(engine::PrefsStore::Open(engine::PrefsStore::FileIn(folder)).store);
        engine::PlayerPrefs::Bind(store.get());
        measurer = std::make_unique<engine::ShapedTextMeasurer>(text);
        engine::TextMeasurer::SetCurrent(measurer.get());
        engine::WindowSettings ws;
        ws.headless = true;
        window = engine.AddSystem(engine::Window::Create(ws));
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine.AddSystem(engine::Renderer::Create(window))->SetTextEngine(&text);
        engine::UiSystem::Of(engine);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(1);
        engine.Frame(1.0f / 60.0f);
    }
    ~MainSceneBench() {
        engine::TextMeasurer::SetCurrent(nullptr);
        engine::PlayerPrefs::Unbind();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::PrefsStore> store;
    engine::TextEngine text;
    std::unique_ptr<engine::ShapedTextMeasurer> measurer;
    engine::Engine engine;
    engine::Window* window = nullptr;
};

// The traffic pool grown by copies of its own cars, or cut down by hiding the rest.
inline void TrafficPoolOf(TrafficControl& traffic, size_t n) {
    const size_t shipped = traffic.SpawnedTrafficCars.size();
    for (size_t i = shipped; i < n; ++i)
        traffic.SpawnedTrafficCars.push_back(
            engine::Instantiate(*traffic.SpawnedTrafficCars[i % shipped], &traffic.AllTrafficCarsParent->transform()));
    for (size_t i = n; i < traffic.SpawnedTrafficCars.size(); ++i) traffic.SpawnedTrafficCars[i]->SetActive(false);
    traffic.SpawnedTrafficCars.resize(n);
}

// A mission point of the mode running from the player's car, with eight checkpoints at the car's
// position plus first, first + step, ... (facing as the car does) and a target it never reaches,
// past its countdown. The race starts the car at the first checkpoint.
inline RacePoint& RunMission(MainSceneBench& game, RacePoint::Mode mode, const engine::Vec3& first, const engine::Vec3& step) {
    GameControl& control = *GameControl::instance;
    engine::GameObject* o = engine::GameObject::Create("Mission point");
    engine::GameObject::Create("Marker")->transform().SetParent(&o->transform(), false);
    RacePoint& point = *o->AddComponent<RacePoint>();
    point.RacePointMode = mode;
    point.Reward = 500;
    point.TargetValue = 1e6f;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* c = engine::GameObject::Create("Checkpoint");
        c->SetTag("CheckPoint");
        c->transform().SetPositionAndRotation(control.transform().Position() + first + step * static_cast<float>(i),
                                              control.transform().Rotation());
        c->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        point.CheckPoints.emplace_back(c);
    }
    game.engine.Frame(1.0f / 60.0f);
    point.PrepareToRace();
    point.RaceStart();
    for (int i = 0; i < 300; ++i) game.engine.Frame(1.0f / 60.0f);
    return point;
}

// Named per-frame series, reported as counters <name>Median and <name>P99 (nearest rank).
class FrameSeries {
public:
    void Add(const std::string& name, double value) { series_[name].push_back(value); }
    void Report(benchmark::State& state) {
        for (auto& [name, v] : series_) {
            if (v.empty()) continue;
            std::sort(v.begin(), v.end());
            const size_t rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(v.size()))));
            state.counters[name + "Median"] = v[v.size() / 2];
            state.counters[name + "P99"] = v[rank - 1];
        }
    }

private:
    std::map<std::string, std::vector<double>> series_;
};
