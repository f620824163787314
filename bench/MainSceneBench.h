#pragma once
// The real main scene for a benchmark: headless, real fonts, a fresh profile in a folder of its own.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScenes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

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
