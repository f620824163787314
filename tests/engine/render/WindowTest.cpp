/*
 * Drives a headless window with resolution requests and hand-made SDL events, and checks the state
 * that follows. Events enter through DispatchEvent, which passes them to the listeners and also
 * acts on some itself: quit, close and escape reach the engine as a quit request, and focus or
 * minimize events switch the pause. The display mode depends on earlier choices, since a mode
 * chosen by the player outranks later requests from the game.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::unique_ptr<Window> Headless(int w, int h, bool fullscreen = false, bool chosen = false) {
    WindowSettings s;
    s.headless = true;
    s.width = w;
    s.height = h;
    s.fullscreen = fullscreen;
    s.modeChosen = chosen;
    return Window::Create(s);
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    // SDL sets this on the key-down events that a held key keeps sending.
    e.key.repeat = repeat;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    // Zeroed first, so the fields a test does not set have a defined value when a listener or the
    // window reads them.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

TEST(Window, ResolutionRequestsChangeTheScreenAndFollowAChosenMode) {
    auto w = Headless(2400, 1080);
    EXPECT_EQ(w->Width(), 2400);
    w->SetResolution(1000, 450, true);
    EXPECT_TRUE(w->IsFullscreen());
    EXPECT_EQ(w->Width(), 1000);
    EXPECT_EQ(w->Height(), 450);
    w->SetResolution(1600, 720, false);
    EXPECT_FALSE(w->IsFullscreen());
    EXPECT_EQ(w->Width(), 1600);
    w->SetResolution(0, 720, true); // ignored
    // A zero width rejects the request as a whole: the mode stays windowed too, although full
    // screen was asked for.
    EXPECT_EQ(w->Width(), 1600);
    EXPECT_FALSE(w->IsFullscreen());

    // The player asked for a window: the game's full-screen request only resizes it.
    auto pinned = Headless(1280, 720, false, true);
    pinned->SetResolution(1000, 562, true);
    EXPECT_FALSE(pinned->IsFullscreen());
    EXPECT_EQ(pinned->Width(), 1000);
    EXPECT_EQ(pinned->Height(), 562);
    // F11 switches mode and becomes the player's choice.
    pinned->ToggleFullscreen();
    EXPECT_TRUE(pinned->IsFullscreen());
    // The pinned case the other way round: full screen is now the player's choice, so the request
    // for a window changes only the size.
    pinned->SetResolution(800, 450, false);
    EXPECT_TRUE(pinned->IsFullscreen());
    EXPECT_EQ(pinned->Width(), 800);
}

TEST(Window, ListenersGetEveryEventInOrderAndCanLeave) {
    auto w = Headless(640, 360);
    std::vector<std::pair<char, SDL_Keycode>> seen;
    // The listeners read e.key without looking at the type, which holds because this test sends
    // key events only.
    int first = w->AddEventListener([&](const SDL_Event& e) { seen.push_back({'a', e.key.keysym.sym}); });
    // Declared before the lambda that captures it by reference. It holds the real id by the time
    // the first event arrives.
    int second = 0;
    second = w->AddEventListener([&](const SDL_Event& e) {
        seen.push_back({'b', e.key.keysym.sym});
        w->RemoveEventListener(second); // leaving while being called
    });
    w->DispatchEvent(Key('x'));
    w->DispatchEvent(Key('y'));
    w->RemoveEventListener(first);
    w->DispatchEvent(Key('z'));
    // b hears x and removes itself, y then reaches only a, and z reaches neither since a has left
    // as well. Removal during the call must not disturb the dispatch in progress.
    EXPECT_EQ(seen, (std::vector<std::pair<char, SDL_Keycode>>{{'a', 'x'}, {'b', 'x'}, {'a', 'y'}}));
}

TEST(Window, CloseAndEscapeAskTheEngineToQuit) {
    struct Case {
        SDL_Event event;
        bool quits;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {{quit, true},
                          {WindowEvent(SDL_WINDOWEVENT_CLOSE), true},
                          {Key(SDLK_ESCAPE), true},
                          {Key(SDLK_ESCAPE, true), false}, // a held key's repeats do not count
                          {Key(SDLK_a), false}};
    for (const Case& c : cases) {
        // A new engine for each case, so that one quit request cannot carry over to the next. It
        // is built before the event is sent, and the window is not handed a reference to it here.
        Engine engine;
        auto w = Headless(640, 360);
        w->DispatchEvent(c.event);
        EXPECT_EQ(engine.QuitRequested(), c.quits) << "event " << c.event.type;
    }
}

TEST(Window, LosingFocusOrMinimizingPauses) {
    auto w = Headless(640, 360);
    EXPECT_FALSE(w->Paused());
    w->DispatchEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(w->Paused());
    // Each cause is lifted by its own counterpart before the next one is tried, so the pause seen
    // later comes from minimizing alone.
    w->DispatchEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(w->Paused());
    w->DispatchEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(w->Paused());
    w->DispatchEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(w->Paused());
}
