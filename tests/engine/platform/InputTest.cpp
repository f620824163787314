/*
 * Drives the engine's input handling with SDL events and checks what the static Input queries
 * report. Most tests share a fixture and follow one order: Send passes an event in, Frame advances
 * the engine, and only then do the queries change. The event builders zero the whole event and
 * fill in a few fields, so the tests also pin down which fields the input code relies on.
 * Positions go in with SDL's top-left origin and come back in pixels with y growing upwards. Other
 * routes are covered too: a headless window, SDL's own queue, and an engine with no Input added.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Only the scancode is set, not the keycode, so Key's values have to match SDL scancodes.
SDL_Event KeyEvent(Uint32 type, Key key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// x, y normalized over the window, top-left origin as SDL sends them.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // Not SDL_MOUSE_TOUCHID, the id SDL gives to touches it makes up from the mouse.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// x and y are window pixels from the top left. The which field stays 0, an ordinary mouse; a test
// that needs SDL_TOUCH_MOUSEID sets it afterwards.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and relative motion are not derived from each other, so the caller has to keep them in
// step. A negative dy means upwards.
SDL_Event MouseMotionEvent(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// The pad is named by its instance id, as in SDL's controller events, not by a device index.
SDL_Event PadAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event PadButtonEvent(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Packs the three queries for one key so that a single comparison checks them together.
struct KeyState {
    bool held, down, up;
    bool operator==(const KeyState&) const = default;
};
KeyState StateOf(Key k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

// Each test gets a fresh engine, so no held key or touch carries over. engine must be declared
// before input, whose initializer adds the system to it; input is a plain pointer because
// AddSystem was handed the unique_ptr.
class InputTest : public ::testing::Test {
protected:
    InputTest() { input->SetScreenSize(kWidth, kHeight); }
    void Send(const SDL_Event& e) { input->HandleEvent(e); }
    void Frame(float dt = 0.02f) { engine.Frame(dt); }

    Engine engine;
    Input* input = engine.AddSystem(std::make_unique<Input>());
};

// A frame without new events keeps the held state but clears the down and up marks. Y is never
// sent, which shows that the state is kept per key.
TEST_F(InputTest, KeyIsDownOnlyInItsFrameHeldUntilReleasedAndUpOnlyInTheReleaseFrame) {
    Send(KeyEvent(SDL_KEYDOWN, Key::T));
    EXPECT_EQ(StateOf(Key::T), (KeyState{false, false, false})) << "events wait for the next frame";
    Frame();
    EXPECT_EQ(StateOf(Key::T), (KeyState{true, true, false}));
    Send(KeyEvent(SDL_KEYDOWN, Key::T, true)); // auto-repeat is not a new press
    Frame();
    EXPECT_EQ(StateOf(Key::T), (KeyState{true, false, false}));
    Frame();
    EXPECT_EQ(StateOf(Key::T), (KeyState{true, false, false}));
    Send(KeyEvent(SDL_KEYUP, Key::T));
    Frame();
    EXPECT_EQ(StateOf(Key::T), (KeyState{false, false, true}));
    Frame();
    EXPECT_EQ(StateOf(Key::T), (KeyState{false, false, false}));
    EXPECT_EQ(StateOf(Key::Y), (KeyState{false, false, false}));
}

// G is not held before or after the frame, so comparing held states between frames would miss the
// tap; down and up have to be recorded from the events themselves.
TEST_F(InputTest, TapBetweenTwoFramesIsSeenAsDownAndUpAndLosingFocusReleasesKeys) {
    Send(KeyEvent(SDL_KEYDOWN, Key::G));
    Send(KeyEvent(SDL_KEYUP, Key::G));
    Send(KeyEvent(SDL_KEYDOWN, Key::LeftShift));
    Frame();
    EXPECT_EQ(StateOf(Key::G), (KeyState{false, true, true}));
    EXPECT_EQ(StateOf(Key::LeftShift), (KeyState{true, true, false}));

    // No key-up is sent for LeftShift. The focus event alone has to release it, since a key let go
    // while another window is active would otherwise stay held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    Frame();
    EXPECT_EQ(StateOf(Key::LeftShift), (KeyState{false, false, true}));
}

TEST_F(InputTest, MouseButtonsPositionWheelAndMouseAxes) {
    Send(MouseMotionEvent(100, 150, 30, -20));
    Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 150));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The integer y stays 0, so a scroll delta of 2 can only come from preciseY.
    wheel.wheel.preciseY = 2.0f;
    Send(wheel);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(100, kHeight - 150)) << "origin bottom-left, y up";
    // Input numbers the buttons from left 0 and right 1, while SDL's right button is 3.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 2));
    // The mouse axes are pixels of motion times 0.1, with y flipped: 30 gives 3.0 and -20 gives
    // 2.0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f) << "moving up is positive";
    EXPECT_EQ(Input::touchCount(), 0) << "only the left button stands in for a finger";

    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TwoTouchesKeepTheirIdsReportDeltasAndPhasesAndFreeTheirIds) {
    Send(FingerEvent(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    Send(FingerEvent(SDL_FINGERDOWN, 777, 0.75f, 0.5f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // fingerId is a small id given out by Input, not SDL's own: 501 becomes 0 and 777 becomes 1.
    EXPECT_EQ(a.fingerId, 0);
    EXPECT_EQ(b.fingerId, 1);
    EXPECT_EQ(a.phase, TouchPhase::Began);
    EXPECT_EQ(a.position, Vec2(200, 300));
    EXPECT_EQ(b.position, Vec2(600, 300));
    EXPECT_EQ(a.deltaPosition, Vec2(0));

    // Finger 777 moves 80 px right and 60 px up (SDL's y grows downwards) over two events.
    Send(FingerEvent(SDL_FINGERMOTION, 777, 0.8f, 0.45f));
    Send(FingerEvent(SDL_FINGERMOTION, 777, 0.85f, 0.4f));
    Frame();
    a = Input::GetTouch(0);
    b = Input::GetTouch(1);
    EXPECT_EQ(a.phase, TouchPhase::Stationary);
    EXPECT_EQ(b.phase, TouchPhase::Moved);
    // Motions within a frame add up: (0.85 - 0.75) * 800 = 80 and (0.5 - 0.4) * 600 = 60. Keeping
    // only the last event would give 40 and 30.
    EXPECT_NEAR(b.deltaPosition.x, 80.0f, 1e-3f);
    EXPECT_NEAR(b.deltaPosition.y, 60.0f, 1e-3f);

    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(0));

    Send(FingerEvent(SDL_FINGERUP, 501, 0.25f, 0.5f));
    Frame();
    // A lifted finger stays listed for one frame as Ended and is dropped in the next. The other
    // touch then moves to index 0 but keeps id 1, so an index is not an id.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    Send(FingerEvent(SDL_FINGERDOWN, 900, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the lowest free id is reused";
}

// A touch shows one phase per frame, so Began comes first and Ended is put off to the next frame.
// pointerEvents gives the whole sequence at once, in the frame that handles it.
TEST_F(InputTest, FingerLiftedBeforeTheFrameBeginsThenEndsAndPointerEventsKeepArrivalOrder) {
    Send(FingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Send(FingerEvent(SDL_FINGERMOTION, 42, 0.625f, 0.5f));
    Send(FingerEvent(SDL_FINGERUP, 42, 0.625f, 0.5f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // This refers to Input's own list, which the next frame empties, so it is read before Frame
    // runs again.
    const std::vector<PointerEvent>& events = Input::pointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(events[2].pointerId, 0);
    EXPECT_EQ(events[2].position, Vec2(500, 300));

    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::pointerEvents().empty());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The game's screen is the window's (headless: the one it pretends to have), also after the game
// asks for another resolution; touches land on that screen's pixels.
TEST(InputScreen, TouchesFollowTheGamesResolution) {
    Engine engine;
    WindowSettings ws;
    ws.headless = true;
    ws.width = 1280;
    ws.height = 720;
    ws.modeChosen = true;
    Window* window = engine.AddSystem(Window::Create(ws));
    Input* input = engine.AddSystem(std::make_unique<Input>());
    // Called once with the starting size. The second case does not repeat it, so the new size has
    // to follow from the window's resolution change.
    input->SetScreenSize(1280, 720);
    window->AddEventListener([input](const SDL_Event& e) { input->HandleEvent(e); });
    struct Case {
        int width, height;
        Vec2 expected;
    };
    // x scales with the width and y is flipped over the height: 0.25 * 1280 = 320 and 0.75 * 720 =
    // 540; at 1000 x 562 this gives 250 and 421.5.
    for (const Case& c : {Case{1280, 720, {320, 540}}, Case{1000, 562, {250, 421.5f}}}) {
        window->SetResolution(c.width, c.height, false);
        window->DispatchEvent(FingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
        engine.Frame(0.02f);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, c.expected) << c.width << " x " << c.height;
        window->DispatchEvent(FingerEvent(SDL_FINGERUP, 1, 0.25f, 0.25f));
        // The first frame reports the touch as Ended and the second drops it, so the next case
        // starts with no touches.
        engine.Frame(0.02f);
        engine.Frame(0.02f);
    }
}

TEST_F(InputTest, LeftMouseButtonIsTouchZeroOnlyWhileNoFingerIsDown) {
    Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The mouse position is flipped like a finger's: 600 - 100 = 500.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 500));

    Send(MouseMotionEvent(130, 90, 30, -10));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 10));

    Send(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 90));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Only this frame's events are listed; the earlier press and move are gone.
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::pointerEvents()[0].type, PointerEvent::Type::Up);

    // With a real finger on the screen the mouse is only a mouse.
    Send(FingerEvent(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    // The finger is sent first, so it is already down when the button event is handled. The one
    // touch is the finger's, at 0.1 * 800 = 80 and 0.9 * 600 = 540.
    Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(80, 540));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Mouse events SDL makes up from fingers are not counted twice.
    SDL_Event fromTouch = MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);
    // The left button is still held from the step before, so the right one is used: a press
    // counted by mistake would show.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, HorizontalAndVerticalAxesSmoothTowardsKeysAndSnapWhenReversed) {
    struct Step {
        const char* what;
        Uint32 type; // 0: no event
        Key key;
        float horizontal, vertical;
    };
    // dt 0.1 s: the value moves 0.3 per frame.
    const Step steps[] = {
        {"right pressed", SDL_KEYDOWN, Key::RightArrow, 0.3f, 0.0f},
        {"still held", 0, Key::RightArrow, 0.6f, 0.0f},
        {"W too", SDL_KEYDOWN, Key::W, 0.9f, 0.3f},
        {"clamped at 1", 0, Key::W, 1.0f, 0.6f},
        {"right released", SDL_KEYUP, Key::RightArrow, 0.7f, 0.9f},
        {"A reverses: snap to 0 first", SDL_KEYDOWN, Key::A, -0.3f, 1.0f},
        {"", SDL_KEYUP, Key::W, 0.0f, 0.0f},
        {"A and W released", SDL_KEYUP, Key::A, 0.0f, 0.7f},
    };
    // Rows build on the state left by the row before, so their order matters. Horizontal is capped
    // at 1.0 instead of 1.2 and falls to 0.7 on release; pressing A then drops it to 0 and on to
    // -0.3 within one frame.
    for (const Step& s : steps) {
        if (s.type) Send(KeyEvent(s.type, s.key));
        // A row with an empty label only sends its event; its expected values are not checked. The
        // next row's Frame handles both releases, taking horizontal from -0.3 to 0 and vertical
        // from 1.0 to 0.7.
        if (*s.what == '\0') continue; // two events in one frame
        Frame(0.1f);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.horizontal, 1e-4f) << s.what;
        EXPECT_NEAR(Input::GetAxis("Vertical"), s.vertical, 1e-4f) << s.what;
    }
    // The raw axis skips smoothing: it reads 0 while the smoothed value is still 0.7, and -1 in
    // the first frame of S.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    Send(KeyEvent(SDL_KEYDOWN, Key::S));
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLogged) {
    ScopedLogCapture log;
    // No Frame is needed, as the query itself handles the unknown name.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(log.Contains("Jump"));
}

TEST_F(InputTest, GamepadStickButtonsAndDisconnect) {
    constexpr SDL_JoystickID pad = 77;
    // No device-added event is sent: input from an unknown instance id is enough to make the pad
    // appear.
    Send(PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Send(PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTY, -16384)); // pushed up
    Send(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, pad, SDL_CONTROLLER_BUTTON_A));
    Frame();
    ASSERT_EQ(Input::gamepadCount(), 1);
    const Gamepad& g = Input::GetGamepad(0);
    EXPECT_EQ(g.InstanceId(), pad);
    EXPECT_FLOAT_EQ(g.GetAxis(GamepadAxis::LeftX), 1.0f);
    // -16384 / 32767 is about -0.5. The pad keeps SDL's sign, with up negative; the Vertical axis
    // flips it.
    EXPECT_NEAR(g.GetAxis(GamepadAxis::LeftY), -0.5f, 1e-4f);
    EXPECT_TRUE(g.GetButton(GamepadButton::A));
    EXPECT_TRUE(g.GetButtonDown(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "the stick is not smoothed";
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4f) << "up is positive";

    Send(PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000)); // inside the dead zone
    Send(PadButtonEvent(SDL_CONTROLLERBUTTONUP, pad, SDL_CONTROLLER_BUTTON_A));
    Frame();
    // The dead zone acts on the named axes, not on the pad's own reading: the pad still gives
    // about 0.09 while Horizontal is 0.
    EXPECT_NEAR(Input::GetGamepad(0).GetAxis(GamepadAxis::LeftX), 3000 / 32767.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetGamepad(0).GetButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepad(0).GetButtonUp(GamepadButton::A));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = pad;
    Send(removed);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    // The stick was last seen halfway up, so 0 shows that a removed pad no longer feeds the axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, ConnectedVirtualControllerIsOpenedAndReportsItsStick) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Hands everything in SDL's queue to Input, then runs the frame that makes it visible to the
    // queries.
    auto pump = [this] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Send(e);
        Frame();
    };
    pump();
    ASSERT_EQ(Input::gamepadCount(), 1);
    // SDL finds a joystick by instance id only while it is open, so a non-null result shows that
    // the controller was opened. device is an index, used here just for detaching.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(Input::GetGamepad(0).InstanceId());
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    // -32768 / 32767 would fall slightly below -1, yet the full left position has to read as -1.
    EXPECT_FLOAT_EQ(Input::GetGamepad(0).GetAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);

    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(Input::gamepadCount(), 0);
}

TEST_F(InputTest, ControllerAccelerometerGivesTiltInGAndTextInputIsCollected) {
    EXPECT_EQ(Input::acceleration(), Vec3(0));
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    // SDL reports m/s². Dividing by standard gravity and flipping the sign turns half a g on x
    // into -0.5 and one g on y into -1.
    e.csensor.data[0] = SDL_STANDARD_GRAVITY * 0.5f;
    e.csensor.data[1] = SDL_STANDARD_GRAVITY;
    Send(e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // This letter takes two bytes in UTF-8, so the text has to be kept as a string, not as a
    // single char.
    std::strcpy(text.text.text, "ş");
    Send(text);
    Frame();
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-5f);
    EXPECT_NEAR(Input::acceleration().y, -1.0f, 1e-5f) << "upright: gravity reads downwards";
    EXPECT_EQ(Input::inputString(), "ş");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST(InputWithoutSystem, ReadsAsNothingPressed) {
    // With no Input added, the static queries have no system to ask and must return neutral
    // values.
    Engine engine;
    EXPECT_FALSE(Input::GetKey(Key::T));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::gamepadCount(), 0);
}

} // namespace
