#pragma once
// Plays the game's real scenes headless: the engine with the platform systems the game runs on
// (a headless window, input, silent audio, the renderer without a GPU, the UI), the game's scenes
// registered, frames stepped with a fixed time step, UI buttons pressed by name.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

class SceneHarness {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // A screen of that size; the random source seeded so runs repeat.
    explicit SceneHarness(int screenWidth = 1280, int screenHeight = 720, std::uint32_t seed = 7) {
        engine::Random::InitState(seed);
        engine::WindowSettings ws;
        ws.headless = true;
        ws.width = screenWidth;
        ws.height = screenHeight;
        window_ = engine_.AddSystem(engine::Window::Create(ws));
        input_ = engine_.AddSystem(std::make_unique<engine::Input>());
        input_->SetScreenSize(screenWidth, screenHeight);
        engine_.AddSystem(std::make_unique<engine::Audio>(engine::Audio::Output::Null));
        engine_.AddSystem(engine::Renderer::Create(window_));
        engine::UiSystem::Of(engine_);
        RegisterGameScenes(engine_);
    }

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
    engine::Engine engine_;
    engine::Window* window_ = nullptr;
    engine::Input* input_ = nullptr;
};
