#pragma once
// Plays the game's real scenes: the engine with the platform systems the game runs on (a window,
// input, physics, silent audio, the renderer, the UI with the real fonts), the game's scenes registered,
// frames stepped with a fixed time step and a seeded random source, UI buttons pressed by name.
// Headless by default; with `drawn` the window is SDL's offscreen one with a GPU context, so
// frames are really drawn and Screenshot() writes them.
//
// Press(name) taps like a finger: it puts a finger down on the button's on-screen centre and lifts
// it a frame later, as SDL events through the window into the engine's Input, and the UI's own hit
// test and dispatch decide what the tap reaches. The press fails the test, naming the button, when
// the button is missing, hidden, not interactable or off-screen, or when the tap reaches something
// else (a panel on top, a neighbour overlapping it); the message says what was hit instead.
// Type(field, text) taps an input field the same way and types on the keyboard. An item further
// along a scrolling strip is first brought into view with ScrollTo(name), which swipes the strip
// with a finger the same way.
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScenes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
        window_->AddEventListener([input = input_](const SDL_Event& e) { input->HandleEvent(e); });
        engine_.AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine_.AddSystem(std::make_unique<engine::Audio>(engine::Audio::Output::Null));
        renderer_ = engine_.AddSystem(engine::Renderer::Create(window_));
        if (!renderer_) throw std::runtime_error("the renderer cannot start");
        // Software GL is slow: only the frames written as pictures are drawn.
        renderer_->SetDrawOnlyScreenshots(options.drawn);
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

    // Taps the button of that name as a player would (see the top of this file), then runs a
    // frame; false, with a test failure naming it, when the tap cannot reach it.
    bool Press(std::string_view buttonName) {
        auto* button = Find<engine::Button>(buttonName);
        if (!button) {
            ADD_FAILURE() << "no button '" << buttonName << "'";
            return false;
        }
        return Tap(*button, "button", buttonName);
    }

    // Swipes the scroll view that holds the object of that name until the object's centre lies
    // inside the view, a swipe of at most 40 % of the view at a time; false, with a test failure
    // naming it, when there is no such view or the object never comes into it.
    bool ScrollTo(std::string_view name) {
        engine::GameObject* object = Find(name);
        engine::ScrollView* view = nullptr;
        for (engine::Transform* t = object ? object->transform().Parent() : nullptr; t && !view; t = t->Parent())
            view = t->gameObject().GetComponent<engine::ScrollView>();
        if (!view || !view->gameObject().ActiveInHierarchy()) {
            ADD_FAILURE() << "'" << name << "' is not in a shown scroll view";
            return false;
        }
        engine::UiSystem& ui = engine::UiSystem::Of(engine_);
        const auto* target = object->GetComponent<engine::RectTransform>();
        const auto* viewport = view->viewport ? view->viewport.get() : view->GetComponent<engine::RectTransform>();
        for (int swipe = 0; swipe < 40; ++swipe) {
            ui.Layout();
            const engine::Rect area = viewport->ScreenBounds();
            const engine::Vec2 centre = area.Center(), at = Centre(*target);
            if (at.x > area.min.x && at.x < area.max.x && at.y > area.min.y && at.y < area.max.y) return true;
            const engine::Vec2 reach = area.Size() * 0.4f;
            engine::Vec2 move = glm::clamp(centre - at, -reach, reach);
            if (!view->horizontal) move.x = 0;
            if (!view->vertical) move.y = 0;
            Swipe(centre - move * 0.5f, centre + move * 0.5f);
        }
        ADD_FAILURE() << "swiping its scroll view does not bring '" << name << "' into view";
        return false;
    }

    // Taps the input field of that name as Press does, erases what it holds with Backspace, types
    // the text on the keyboard and ends the editing with Return.
    void Type(std::string_view fieldName, const std::string& text) {
        auto* field = Find<engine::InputField>(fieldName);
        ASSERT_NE(field, nullptr) << "no input field '" << fieldName << "'";
        ASSERT_TRUE(Tap(*field, "input field", fieldName));
        ASSERT_TRUE(field->IsEditing()) << "the tap on '" << fieldName << "' starts no editing";
        const auto characters = std::count_if(field->Text().begin(), field->Text().end(), [](char c) { return (c & 0xC0) != 0x80; });
        for (auto i = characters; i > 0; --i) KeyStroke(engine::Key::Backspace);
        // SDL hands typed text over in pieces of at most 31 bytes, never inside a character.
        for (size_t at = 0; at < text.size();) {
            size_t end = std::min(text.size(), at + 31);
            while (end < text.size() && (text[end] & 0xC0) == 0x80) --end;
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = WindowId();
            text.copy(e.text.text, end - at, at);
            window_->DispatchEvent(e);
            Step();
            at = end;
        }
        KeyStroke(engine::Key::Return);
    }

    // A key pressed and released as the keyboard sends it, a frame each.
    void KeyStroke(engine::Key key) {
        SDL_Event e{};
        e.key.windowID = WindowId();
        e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
        for (std::uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            window_->DispatchEvent(e);
            Step();
        }
    }

private:
    // A finger down on the control's centre and up a frame later; true when the UI gave the press
    // to that control (see the top of this file).
    bool Tap(const engine::Selectable& control, const char* kind, std::string_view name) {
        if (!control.gameObject().ActiveInHierarchy() || !control.IsInteractable()) {
            ADD_FAILURE() << "the " << kind << " '" << name << "' cannot be pressed now (hidden or not interactable)";
            return false;
        }
        engine::UiSystem& ui = engine::UiSystem::Of(engine_);
        // What the player sees, with whatever the test changed since the last frame (a resolution
        // among them).
        ui.SetScreenSize(engine::Vec2(window_->Width(), window_->Height()));
        ui.Layout();
        const engine::Vec2 at = Centre(*control.GetComponent<engine::RectTransform>());
        const engine::Vec2 screen = ui.ScreenSize();
        if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) {
            ADD_FAILURE() << "the " << kind << " '" << name << "' is off-screen, its centre at (" << at.x << ", " << at.y
                          << ") on a " << screen.x << " x " << screen.y << " screen";
            return false;
        }
        const engine::Graphic* under = ui.HitTest(at);
        const std::string hit = under ? under->gameObject().Name() : std::string("nothing");
        Finger(SDL_FINGERDOWN, at);
        Step();
        const bool reached = ui.Events().PressedObject(0) == &control.gameObject();
        Finger(SDL_FINGERUP, at);
        Step();
        if (!reached) {
            ADD_FAILURE() << "tapping the " << kind << " '" << name << "' at (" << at.x << ", " << at.y << ") hit '" << hit
                          << "' instead";
            return false;
        }
        return true;
    }

public:
    // A finger down at that pixel and lifted a frame later, on whatever lies there.
    void TapAt(const engine::Vec2& pixel) {
        Finger(SDL_FINGERDOWN, pixel);
        Step();
        Finger(SDL_FINGERUP, pixel);
        Step();
    }

private:
    std::uint32_t WindowId() const { return window_->Handle() ? SDL_GetWindowID(window_->Handle()) : 0; }
    static engine::Vec2 Centre(const engine::RectTransform& rt) {
        return engine::Vec2(rt.transform().LocalToWorldMatrix() * engine::Vec4(rt.LocalRect().Center(), 0.0f, 1.0f));
    }
    // A finger down, moved there over a few frames, and lifted.
    void Swipe(const engine::Vec2& from, const engine::Vec2& to) {
        constexpr int kMoves = 6;
        Finger(SDL_FINGERDOWN, from);
        Step();
        for (int i = 1; i <= kMoves; ++i) {
            Finger(SDL_FINGERMOTION, from + (to - from) * (float(i) / kMoves));
            Step();
        }
        Finger(SDL_FINGERUP, to);
        Step();
    }
    // One finger event as SDL delivers it: window coordinates 0..1 from the top left.
    void Finger(std::uint32_t type, const engine::Vec2& pixel) {
        const engine::Vec2 screen = engine::UiSystem::Of(engine_).ScreenSize();
        SDL_Event e{};
        e.type = type;
        e.tfinger.timestamp = SDL_GetTicks();
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = pixel.x / screen.x;
        e.tfinger.y = 1.0f - pixel.y / screen.y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        e.tfinger.windowID = WindowId();
        window_->DispatchEvent(e);
    }

    // The fonts outlive the engine, whose renderer draws with them.
    std::unique_ptr<engine::TextEngine> text_;
    std::unique_ptr<engine::ShapedTextMeasurer> measurer_;
    engine::Engine engine_;
    engine::Window* window_ = nullptr;
    engine::Input* input_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
};
