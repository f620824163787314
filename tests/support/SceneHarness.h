#pragma once
// Plays the game's real scenes: the engine with the platform systems the game runs on (a window,
// input, physics, silent audio, the renderer, the UI with the real fonts), the game's scenes registered,
// frames stepped with a fixed time step and a seeded random source, UI buttons pressed by name.
// Headless by default; with `drawn` the window is SDL's offscreen one with a GPU context, so
// frames are really drawn and Screenshot() writes them.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

class SceneHarness {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    struct Options {
        int width = 1280, height = 720;
        std::uint32_t seed = 7;
        bool drawn = false;
    };

    SceneHarness() : SceneHarness(Options{}) {}
    SceneHarness(int width, int height) : SceneHarness(Options{width, height}) {}
    explicit SceneHarness(const Options& options) {
        engine::Random::InitState(options.seed);
        if (options.drawn) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); // the same pictures on every machine
        }
        engine::WindowSettings ws;
        ws.headless = !options.drawn;
        ws.width = options.width;
        ws.height = options.height;
        ws.modeChosen = true; // resolution requests keep the window
        auto window = engine::Window::Create(ws);
        if (!window) throw std::runtime_error("no window for the scene harness");
        window_ = engine_.AddSystem(std::move(window));
        input_ = engine_.AddSystem(std::make_unique<engine::Input>());
        input_->SetScreenSize(options.width, options.height);
        engine_.AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine_.AddSystem(std::make_unique<engine::Audio>(engine::Audio::Output::Null));
        renderer_ = engine_.AddSystem(engine::Renderer::Create(window_));
        if (!renderer_) throw std::runtime_error("the renderer cannot start");
        engine::UiSystem::Of(engine_);
        text_ = std::make_unique<engine::TextEngine>();
        measurer_ = std::make_unique<engine::ShapedTextMeasurer>(*text_);
        engine::TextMeasurer::SetCurrent(measurer_.get());
        renderer_->SetTextEngine(text_.get());
        RegisterGameScenes(engine_);
    }
    ~SceneHarness() { engine::TextMeasurer::SetCurrent(nullptr); }
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    engine::Engine& Engine() { return engine_; }
    engine::Window& Window() { return *window_; }

    // Loads a scene by build index now, and runs its first frame.
    void Load(int buildIndex) {
        engine_.LoadSceneNow(buildIndex);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Frame(kStep);
    }
    // Steps frames until at least that much game time has passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / kStep))); }
    int Scene() const { return engine_.ActiveSceneIndex(); }

    // Draws one more frame and writes it as a PNG (drawn harnesses only).
    void Screenshot(const std::string& path) {
        renderer_->RequestScreenshot(path);
        Step();
    }

    // The first live object of that name, shown or hidden.
    engine::GameObject* Find(std::string_view name) const {
        for (const auto& o : engine_.Objects())
            if (!o->IsDestroyed() && o->Name() == name) return o.get();
        return nullptr;
    }
    template <class T> T* Find(std::string_view name) const {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool IsShown(std::string_view name) const {
        engine::GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }

    // Taps the button of that name as a player would, then runs a frame; false (with a test
    // failure naming it) when there is no such button or it is hidden or cannot be pressed.
    bool Press(std::string_view buttonName) {
        auto* button = Find<engine::Button>(buttonName);
        if (!button) {
            ADD_FAILURE() << "no button '" << buttonName << "'";
            return false;
        }
        if (!button->Click()) {
            ADD_FAILURE() << "the button '" << buttonName << "' cannot be pressed now";
            return false;
        }
        Step();
        return true;
    }

    // Types into the input field of that name and ends the editing, as Return would.
    void Type(std::string_view fieldName, const std::string& text) {
        auto* field = Find<engine::InputField>(fieldName);
        ASSERT_NE(field, nullptr) << "no input field '" << fieldName << "'";
        field->ActivateInputField();
        field->SetText(text);
        field->DeactivateInputField();
        Step();
    }

private:
    // The fonts outlive the engine, whose renderer draws with them.
    std::unique_ptr<engine::TextEngine> text_;
    std::unique_ptr<engine::ShapedTextMeasurer> measurer_;
    engine::Engine engine_;
    engine::Window* window_ = nullptr;
    engine::Input* input_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
};
