#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine {

// Keys by their place on the keyboard (the USB usage codes SDL calls scancodes), so W, A, S, D keep
// their places on any layout. Any SDL scancode may be passed as static_cast<Key>(SDL_SCANCODE_...).
enum class Key : int {
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha1 = 30, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Alpha0,
    Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightArrow = 79, LeftArrow = 80, DownArrow = 81, UpArrow = 82,
    LeftControl = 224, LeftShift = 225, LeftAlt = 226, RightControl = 228, RightShift = 229, RightAlt = 230,
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger in this frame. Positions are screen pixels with the origin at the bottom-left corner
// and y upwards (the UI canvas's coordinates); deltaPosition is the movement since the last frame.
struct Touch {
    int fingerId = -1;            // small number, the lowest free one when the finger went down
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Ended;
};

// Pointer traffic of one frame, in arrival order, for the UI's event system. Touches and the mouse
// standing in for touch 0 produce Down, then Move for every motion while down, then Up.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int pointerId = 0; // the Touch's fingerId
    Vec2 position{0};  // same pixels as Touch::position
};

// Game controller buttons and axes, numbered as SDL numbers them.
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

// Buttons as the frame sees them: held, went down this frame, went up this frame. Events change the
// live state; Snapshot() turns what arrived since the last frame into the frame's state.
template <std::size_t N> struct ButtonStates {
    std::bitset<N> live, pressed, released;
    std::bitset<N> held, down, up;
    void Press(std::size_t i) {
        if (i >= N || live[i]) return;
        live[i] = true;
        pressed[i] = true;
    }
    void Release(std::size_t i) {
        if (i >= N || !live[i]) return;
        live[i] = false;
        released[i] = true;
    }
    void ReleaseAll() {
        released |= live;
        live.reset();
    }
    void Snapshot() {
        held = live;
        down = pressed;
        up = released;
        pressed.reset();
        released.reset();
    }
    bool Held(std::size_t i) const { return i < N && held[i]; }
    bool Down(std::size_t i) const { return i < N && down[i]; }
    bool Up(std::size_t i) const { return i < N && up[i]; }
};

// One connected game controller. Stick axes are in -1..1 as the device reports them (y positive
// downwards), triggers in 0..1.
class Gamepad {
public:
    int InstanceId() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    bool GetButton(GamepadButton b) const { return buttons_.Held(static_cast<std::size_t>(b)); }
    bool GetButtonDown(GamepadButton b) const { return buttons_.Down(static_cast<std::size_t>(b)); }
    bool GetButtonUp(GamepadButton b) const { return buttons_.Up(static_cast<std::size_t>(b)); }
    float GetAxis(GamepadAxis a) const { return axes_[static_cast<std::size_t>(a)]; }

private:
    friend class Input;
    static constexpr std::size_t kButtons = 32, kAxes = 6;
    int instanceId_ = -1;
    std::string name_;
    _SDL_GameController* handle_ = nullptr;
    bool removed_ = false;
    ButtonStates<kButtons> buttons_;
    std::array<float, kAxes> liveAxes_{}, axes_{};
};

// Keyboard, mouse, touches, game controllers and the accelerometer, read by game code through the
// static accessors. SDL events reach HandleEvent (the window's event pump calls it); BeginFrame
// turns what arrived since the last frame into this frame's snapshot, so every reader in a frame
// sees the same state. Add it after the window so events pumped at the start of a frame count in it.
//
// Named axes: "Horizontal" (Left/Right, A/D, left stick x) and "Vertical" (Down/Up, S/W, left stick
// y, upwards positive) move towards the keys' value at 3 per second, fall back at 3 per second and
// snap to 0 when reversed; the stick wins when it is pushed further. "Mouse X" and "Mouse Y" are the
// mouse movement of the frame in pixels × 0.1 (y upwards).
//
// On a desktop the left mouse button acts as a finger (touch 0) while no real finger is down.
class Input : public EngineSystem {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The running engine's input system, or null.
    static Input* Current();

    void HandleEvent(const SDL_Event& event);
    void BeginFrame() override;
    // Positions are in the game's screen pixels: the engine's Window says how its screen sits in
    // the window (and, headless, how large it is). Without a Window, events are taken on a screen
    // of this size (tests).
    void SetScreenSize(int width, int height);

    // Game code reads these; without an input system they read as nothing pressed.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static const std::string& inputString(); // text typed this frame, UTF-8

    // Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index); // logs an error and returns an ended touch when out of range
    static const std::vector<PointerEvent>& pointerEvents();

    static float GetAxis(std::string_view name);    // 0 and a logged error for an unknown name
    static float GetAxisRaw(std::string_view name); // -1, 0 or 1 from keys; the stick unsmoothed

    // Acceleration in g in the device's axes (x right, y up, z out of the screen); a device lying
    // face up reads (0, 0, -1). Zero without an accelerometer.
    static Vec3 acceleration();

    // Connected controllers; a reference stays good until the next frame begins.
    static int gamepadCount();
    static const Gamepad& GetGamepad(int index); // an idle pad when out of range

private:
    struct TrackedTouch {
        bool fromMouse = false;
        std::int64_t sdlFinger = 0;
        int fingerId = 0;
        Vec2 position{0}, framePosition{0};
        bool beganPending = true, lifted = false, endReported = false;
    };
    struct NamedAxis {
        float keys = 0;  // smoothed value from the keys
        float value = 0; // what GetAxis reads
        float raw = 0;
    };
    // Window points to the game's screen pixels: the screen may be drawn scaled and letterboxed
    // into the window (full screen below the display's resolution), or have no window at all.
    struct PixelMapping {
        Vec2 points{0};  // the window's size in points
        Vec2 origin{0};  // the screen's top-left corner in the window, points
        Vec2 scale{1};   // screen pixels per point
        Vec2 screen{0};  // the screen's size in pixels
        Vec2 ToScreen(const Vec2& point) const {
            const Vec2 p = (point - origin) * scale;
            return {p.x, screen.y - p.y};
        }
    };

    const PixelMapping& MappingFor(std::uint32_t windowId);
    Vec2 MousePixels(std::uint32_t windowId, float x, float y);
    void OnMouseButton(const SDL_Event& e, bool down);
    void OnFinger(const SDL_Event& e);
    void FingerDown(bool fromMouse, std::int64_t finger, Vec2 position);
    void FingerMove(bool fromMouse, std::int64_t finger, Vec2 position);
    void FingerUp(bool fromMouse, std::int64_t finger, Vec2 position);
    TrackedTouch* FindFinger(bool fromMouse, std::int64_t finger);
    bool RealFingerDown() const;
    void OnFocusLost();
    Gamepad& PadFor(int instanceId);
    void OpenGamepad(int deviceIndex);
    void SnapshotTouches();
    void UpdateAxes(float dt);
    const NamedAxis* FindAxis(std::string_view name) const;

    static constexpr std::size_t kKeys = 512, kMouseButtons = 5;
    bool sdlReady_ = false;
    PixelMapping mapping_; // of the last window an event named

    ButtonStates<kKeys> keys_;
    std::string pendingText_, text_;

    ButtonStates<kMouseButtons> mouseButtons_;
    Vec2 liveMouse_{0}, mouse_{0};
    Vec2 pendingMouseDelta_{0}, mouseDelta_{0};
    Vec2 pendingWheel_{0}, wheel_{0};

    std::vector<TrackedTouch> tracked_;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pendingPointers_, pointers_;

    std::vector<std::unique_ptr<Gamepad>> pads_;

    _SDL_Sensor* accelerometer_ = nullptr;
    int accelerometerId_ = -1;
    Vec3 liveAcceleration_{0}, acceleration_{0};

    NamedAxis horizontal_, vertical_, mouseX_, mouseY_;
};

} // namespace engine
