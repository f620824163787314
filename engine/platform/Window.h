#pragma once
#include "engine/core/EngineSystem.h"

#include <SDL2/SDL_events.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "citydrive";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // The player chose windowed or full screen on the command line: the game's own resolution
    // requests then keep that mode and only change the size.
    bool modeChosen = false;
    bool vsync = true;
    int targetFrameRate = 60;
    // No SDL window and no GL context: only the screen size and the frame pacing are kept.
    bool headless = false;
};

// Pixel rectangle; x, y from the top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The game's window and its OpenGL ES 3.0 context, or, headless, just the screen it pretends to
// have. Each frame it pumps SDL's events and hands every event to the registered listeners (the
// input system listens here). Closing the window or pressing Escape asks the engine to quit.
//
// The screen size (Width/Height) is what the game renders at and lays its UI out in. Windowed it is
// the window's size; in full screen it is the resolution last asked for, drawn scaled to the
// display with its aspect kept.
class Window : public EngineSystem {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    // Null when a graphical window or its GL context cannot be made (the reason is logged).
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void BeginFrame() override { PumpEvents(); }

    // Polls SDL's queue (when SDL's events are running) and dispatches each event.
    void PumpEvents();
    // Handles one event as if SDL had delivered it (also used to feed synthetic events).
    void DispatchEvent(const SDL_Event& event);
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    bool Headless() const { return window_ == nullptr; }
    SDL_Window* Handle() const { return window_; }

    int Width() const;
    int Height() const;
    // The framebuffer of the window, and where the screen image goes inside it.
    int DrawableWidth() const;
    int DrawableHeight() const;
    PixelRect Viewport() const;

    // Screen resolution: windowed, the window takes that size; full screen, the display keeps its
    // mode and the game renders at width x height, scaled up.
    void SetResolution(int width, int height, bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }
    // The player's own switch (F11): it also decides the mode of later resolution requests.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    // Frames per second the loop aims at; 0 or less runs as fast as it can.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }
    // Sleeps until the next frame is due under the target frame rate.
    void WaitForNextFrame();

    // A window without focus, or minimized, pauses the game.
    bool HasFocus() const { return focused_; }
    bool Paused() const { return !focused_ || minimized_; }
    // Waits (briefly) for events while paused, dispatching them.
    void WaitWhilePaused();

    void SwapBuffers();

private:
    explicit Window(const WindowSettings& settings);
    bool OpenGraphical(const WindowSettings& settings);
    void ApplyMode(bool fullscreen);
    void HandleWindowEvent(const SDL_Event& event);

    struct Listener {
        int id;
        EventListener fn;
    };

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    int width_, height_; // windowed (or headless) screen size
    int fullscreenWidth_ = 0, fullscreenHeight_ = 0; // resolution asked for in full screen; 0: the display's
    bool fullscreen_ = false;
    std::optional<bool> chosenMode_;
    bool focused_ = true;
    bool minimized_ = false;
    int targetFrameRate_ = 60;
    std::chrono::steady_clock::time_point nextFrame_{};
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    int dispatching_ = 0;
};

} // namespace engine
