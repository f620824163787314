/*
 * Keeps an SDL window with its GL context, or just a stored size when headless; a null window_
 * tells the two apart. Events flow from SDL's queue into DispatchEvent, which updates focus and
 * minimized state before calling the listeners, so they see the new state. Sizes are worked out on
 * demand from the real surface or from the resolution requested for full screen, and SetResolution
 * and SetFullscreen both switch modes through ApplyMode. Frame pacing carries one deadline from
 * call to call.
 */
#include "engine/platform/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

namespace engine {

namespace {

// The size the GL surface really has. A window manager may refuse what SDL asked for (full screen
// without a window manager, say) while SDL reports the size it asked for.
bool SurfaceSize(SDL_Window* window, int& width, int& height) {
    // EGL answers for the surface current on the calling thread, so the window's context must be
    // current there for this to describe the window.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0, h = 0;
    if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &w) &&
        eglQuerySurface(display, surface, EGL_HEIGHT, &h) && w > 0 && h > 0) {
        width = w;
        height = h;
        return true;
    }
    // With no current EGL surface, or a failed or empty query, SDL's own figure is used.
    SDL_GL_GetDrawableSize(window, &width, &height);
    return width > 0 && height > 0;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    std::unique_ptr<Window> window(new Window(settings));
    // When opening fails, window_ is null and the video subsystem has already been released, so
    // the destructor has nothing to undo.
    if (!settings.headless && !window->OpenGraphical(settings)) return nullptr;
    return window;
}

Window::Window(const WindowSettings& settings)
    : width_(settings.width > 0 ? settings.width : 1280), height_(settings.height > 0 ? settings.height : 720),
      fullscreen_(settings.fullscreen), targetFrameRate_(settings.targetFrameRate) {
    // Stays empty unless the player chose a mode; SetResolution then follows its caller's wish.
    if (settings.modeChosen) chosenMode_ = settings.fullscreen;
    // Without a positive width and height both fields stay 0, and full screen takes the display's
    // size.
    if (settings.fullscreen && settings.width > 0 && settings.height > 0) {
        fullscreenWidth_ = settings.width;
        fullscreenHeight_ = settings.height;
    }
}

bool Window::OpenGraphical(const WindowSettings& settings) {
    // EGL everywhere: the same path on X11, Wayland and the offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window: no video device: ", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn into the renderer's own targets; the window only receives the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // The desktop variant leaves the display's mode alone; a smaller game resolution is handled by
    // Viewport's scaling.
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, flags);
    if (!window_) {
        Log::Error("Window: cannot open a window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    // Each failure path undoes just the steps already done, in reverse, and clears window_ so that
    // the destructor does not free it again.
    if (!glContext_) {
        Log::Error("Window: no OpenGL ES 3.0 context: ", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, glContext_);
    if (settings.vsync) {
        // -1 asks for adaptive sync, which swaps a late frame at once; drivers without it return
        // an error, and plain sync is set instead.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1); // adaptive when offered
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return true;
}

Window::~Window() {
    if (!window_) return;
    SDL_GL_DeleteContext(glContext_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- events -------------------------------------------------------------------------------------

void Window::PumpEvents() {
    // A headless run may never have started SDL's events, and then there is no queue to poll.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) DispatchEvent(event);
}

void Window::DispatchEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, so holding Escape asks only once.
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat)
            if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
    default:
        break;
    }
    // A depth count rather than a flag, because a listener may itself dispatch events. While it is
    // above 0, RemoveEventListener only empties entries, so the indices of the loops in progress
    // do not shift.
    ++dispatching_;
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].fn) listeners_[i].fn(event);
    // Only the outermost dispatch erases the emptied entries.
    if (--dispatching_ == 0)
        std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    case SDL_WINDOWEVENT_CLOSE:
        if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
        break;
    default: break;
    }
}

int Window::AddEventListener(EventListener listener) {
    // Ids start at 1 and count up without reuse, so an old id cannot remove a newer listener.
    listeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Window::RemoveEventListener(int id) {
    for (auto& l : listeners_)
        if (l.id == id) l.fn = nullptr; // erased once no dispatch is running
    if (dispatching_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

// ---- size and mode ------------------------------------------------------------------------------

int Window::DrawableWidth() const {
    // Headless, the framebuffer is taken to be the screen itself. Width() calls back here only
    // when a window exists, so the two do not recurse endlessly.
    if (!window_) return Width();
    int w = 0, h = 0;
    SurfaceSize(window_, w, h);
    return w;
}

int Window::DrawableHeight() const {
    if (!window_) return Height();
    int w = 0, h = 0;
    SurfaceSize(window_, w, h);
    return h;
}

int Window::Width() const {
    // A requested full screen resolution wins over the real surface; 0 means none was requested.
    if (fullscreen_ && fullscreenWidth_ > 0) return fullscreenWidth_;
    return window_ ? DrawableWidth() : width_;
}

int Window::Height() const {
    if (fullscreen_ && fullscreenHeight_ > 0) return fullscreenHeight_;
    return window_ ? DrawableHeight() : height_;
}

// Fits the screen into the framebuffer with the smaller of the two ratios and centres it. A
// 1280x720 screen in a 1920x1200 framebuffer gives min(1.5, 1.67) = 1.5, so the image is 1920x1080
// at (0, 60), with bars above and below.
PixelRect Window::Viewport() const {
    int dw = DrawableWidth(), dh = DrawableHeight(), w = Width(), h = Height();
    // Keeps a zero size out of the divisions below.
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return {0, 0, dw, dh};
    float scale = std::min(float(dw) / float(w), float(dh) / float(h));
    // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps a very thin image from
    // vanishing.
    int vw = std::max(1, int(float(w) * scale + 0.5f)), vh = std::max(1, int(float(h) * scale + 0.5f));
    return {(dw - vw) / 2, (dh - vh) / 2, vw, vh};
}

void Window::SetResolution(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Window: ignored the resolution ", width, "x", height);
        return;
    }
    // The player's choice, once made, overrides the mode the caller passes; the size is still
    // taken.
    bool mode = chosenMode_.value_or(fullscreen);
    if (mode) {
        fullscreenWidth_ = width;
        fullscreenHeight_ = height;
        ApplyMode(true);
    } else {
        // Full screen is left first, so that the new size is applied to a windowed window.
        ApplyMode(false);
        width_ = width;
        height_ = height;
        if (window_) SDL_SetWindowSize(window_, width, height);
    }
}

void Window::SetFullscreen(bool fullscreen) {
    chosenMode_ = fullscreen;
    // Forgets any requested resolution, so full screen follows the display until SetResolution
    // asks again.
    fullscreenWidth_ = fullscreenHeight_ = 0;
    ApplyMode(fullscreen);
}

void Window::ApplyMode(bool fullscreen) {
    // A new resolution within full screen stops here: only the stored size changes, with no SDL
    // call.
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    if (window_ && SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Window: cannot switch full screen: ", SDL_GetError());
}

// ---- pacing -------------------------------------------------------------------------------------

void Window::SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

void Window::WaitForNextFrame() {
    if (targetFrameRate_ <= 0) return;
    using Clock = std::chrono::steady_clock;
    // A target of 60 gives a period of about 16.7 ms.
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
    auto now = Clock::now();
    // Counting from the last deadline instead of from now keeps small delays from adding up:
    // waking 2 ms late just shortens the next sleep by 2 ms. At 60 frames per second, a deadline
    // that is already 50 ms past is replaced by now, and the sleep returns at once.
    nextFrame_ += period;
    // After a long frame or a pause, start counting again instead of racing to catch up.
    if (nextFrame_ < now - period || nextFrame_ > now + period) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
}

void Window::WaitWhilePaused() {
    // Without a window there is no event wait to block on, so a short sleep keeps the paused loop
    // from spinning.
    if (!window_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PumpEvents();
        return;
    }
    SDL_Event event;
    // Sleeps until an event comes or 100 ms pass, so the caller regains control even when nothing
    // happens; the pump then drains whatever else is queued.
    if (SDL_WaitEventTimeout(&event, 100)) DispatchEvent(event);
    PumpEvents();
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

} // namespace engine
