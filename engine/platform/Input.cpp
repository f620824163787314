/*
 * Collects SDL events as they arrive into live and pending state, then takes a snapshot once per
 * frame for game code to read. HandleEvent sorts events to the key, mouse, touch and gamepad
 * handlers; BeginFrame moves what they gathered into the fields that the static accessors return.
 * Events handled after BeginFrame therefore show up in the next frame's snapshot. The left mouse
 * button also acts as a finger, so touch code works with a mouse. Positions go through one shared
 * mapping_, which MappingFor refreshes for the window an event came from.
 */
#include "engine/platform/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// HandleEvent stores keys by SDL scancode and GetKey looks them up by the Key's own number, so the
// two numberings must agree. These checks test the ends of the main runs of keys, and the last
// button and axis used, at compile time.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Alpha1) == SDL_SCANCODE_1 && static_cast<int>(Key::Alpha0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(Key::Return) == SDL_SCANCODE_RETURN && static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::F1) == SDL_SCANCODE_F1 && static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::RightArrow) == SDL_SCANCODE_RIGHT && static_cast<int>(Key::UpArrow) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(Key::LeftShift) == SDL_SCANCODE_LSHIFT && static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT);
static_assert(static_cast<int>(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(SDL_NUM_SCANCODES <= 512 && SDL_CONTROLLER_BUTTON_MAX <= 32 && SDL_CONTROLLER_AXIS_MAX == 6);

namespace {

// At 3 units per second a held key takes a third of a second to reach 1: 20 frames of 0.05 at 60
// frames per second.
constexpr float kKeyAxisSensitivity = 3.0f; // units per second towards the keys' value
constexpr float kKeyAxisGravity = 3.0f;     // units per second back to 0
constexpr float kStickDeadZone = 0.19f;
constexpr float kMouseAxisSensitivity = 0.1f;
constexpr std::uint32_t kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// inputString, pointerEvents and GetGamepad return references, so their empty answers must be
// objects that outlive the call.
const Touch kNoTouch{};
const Gamepad kNoGamepad{};
const std::string kNoText;
const std::vector<PointerEvent> kNoPointers;

// SDL numbers the middle button before the right one, so subtracting 1 would swap them. Unknown
// buttons give -1, which OnMouseButton drops.
int MouseButtonIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// The rest of the range is not rescaled: a stick at 0.18 reads 0, and at 0.19 it jumps straight to
// 0.19.
float StickValue(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; }

// Keys move the value towards the target; opposite keys snap through zero first.
void SmoothKeyAxis(float& value, float target, float dt) {
    if (target == 0.0f) {
        value = Mathf::MoveTowards(value, 0.0f, kKeyAxisGravity * dt);
        return;
    }
    // Going from 0.6 to a target of -1 at 60 frames per second gives -0.05 in this same call,
    // instead of first sliding back through 0.6 units.
    if (value != 0.0f && (value > 0) != (target > 0)) value = 0.0f;
    value = Mathf::MoveTowards(value, target, kKeyAxisSensitivity * dt);
}

} // namespace

Input::Input() {
    // SDL turns Ctrl-C into a quit event; with no window nobody reads events (headless runs, tests),
    // so the interrupt must stay an interrupt. A window's own setting wins.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    // A failure here costs only controllers and sensors; keyboard, mouse and touch events are
    // still handled.
    sdlReady_ = SDL_InitSubSystem(kSubsystems) == 0;
    if (!sdlReady_) {
        Log::Warning("Input: no game controllers or sensors: ", SDL_GetError());
        return;
    }
    // Keeps the first accelerometer that opens. Its instance id is stored because sensor events
    // carry that id, not the device index used in this loop.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if ((accelerometer_ = SDL_SensorOpen(i))) {
            accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
            break;
        }
    }
    // Controllers present at start arrive as SDL_CONTROLLERDEVICEADDED events.
}

Input::~Input() {
    if (!sdlReady_) return;
    // After SDL_Quit the subsystem has already closed every device.
    if (SDL_WasInit(kSubsystems) == kSubsystems) {
        for (auto& pad : pads_)
            if (pad->handle_) SDL_GameControllerClose(pad->handle_);
        if (accelerometer_) SDL_SensorClose(accelerometer_);
    }
    // SDL counts the inits of each subsystem, so this undoes just the constructor's own one.
    SDL_QuitSubSystem(kSubsystems);
}

// Null without an engine or without an Input system in it; the static accessors then answer with
// zero, false or an empty object.
Input* Input::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<Input>() : nullptr;
}

// Maps points to pixels one to one. The mapping stays in force while MappingFor finds neither a
// game window nor the event's own window.
void Input::SetScreenSize(int width, int height) {
    const Vec2 size(width, height);
    mapping_ = {size, Vec2(0), Vec2(1), size};
}

// Works the mapping out anew on each call, so a resized window needs no notice. The result is a
// reference to the one shared mapping_, which the next call may overwrite.
const Input::PixelMapping& Input::MappingFor(std::uint32_t windowId) {
    Engine* engine = Engine::CurrentOrNull();
    const Window* game = engine ? engine->GetSystem<Window>() : nullptr;
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    // Events with no window id, or with an id SDL no longer knows, count as the game window's.
    if (game && (!window || window == game->Handle())) {
        const Vec2 screen(game->Width(), game->Height());
        // One-to-one fallback, kept when the window or its viewport has no size yet.
        mapping_ = {screen, Vec2(0), Vec2(1), screen};
        int w = 0, h = 0;
        if (game->Handle()) SDL_GetWindowSize(game->Handle(), &w, &h);
        const PixelRect view = game->Viewport(); // drawable pixels
        if (w > 0 && h > 0 && view.width > 0 && view.height > 0) {
            // Drawable pixels per window point. With a window 800 points wide and 1600 pixels
            // drawable this is 2: a viewport starting at pixel 200 starts at point 100, and if it
            // is 1200 pixels wide and shows a 1200 pixel screen, each point covers 2 screen
            // pixels.
            const float perPoint = static_cast<float>(game->DrawableWidth()) / static_cast<float>(w);
            mapping_ = {Vec2(w, h), Vec2(view.x, view.y) / perPoint, screen / Vec2(view.width, view.height) * perPoint, screen};
        }
    } else if (window) {
        // Some other window, or no game window at all: the whole window is the screen. The
        // horizontal ratio serves both axes, and is 1 when the width is 0.
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        const Vec2 pixels(pw, ph);
        mapping_ = {Vec2(w, h), Vec2(0), Vec2(w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f), pixels};
    }
    return mapping_;
}

Vec2 Input::MousePixels(std::uint32_t windowId, float x, float y) { return MappingFor(windowId).ToScreen(Vec2(x, y)); }

// ---- events ---------------------------------------------------------------------------------------

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        // The system's auto-repeat sends more key-down events while a key is held; counting them
        // would look like new presses.
        if (!e.key.repeat) keys_.Press(e.key.keysym.scancode);
        break;
    case SDL_KEYUP: keys_.Release(e.key.keysym.scancode); break;
    case SDL_TEXTINPUT: pendingText_ += e.text.text; break;

    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // a finger already reported as a touch
        // Must come before the delta: MousePixels refreshes mapping_, whose scale the next line
        // reads. The delta's y is negated because SDL's y grows downwards. FingerMove does nothing
        // unless a left press has started a mouse touch.
        liveMouse_ = MousePixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        pendingMouseDelta_ += Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) * mapping_.scale;
        FingerMove(true, 0, liveMouse_);
        break;
    }
    case SDL_MOUSEBUTTONDOWN: OnMouseButton(e, true); break;
    case SDL_MOUSEBUTTONUP: OnMouseButton(e, false); break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Undoes the system's reversed scrolling, so the same wheel turn gives the same sign
        // either way.
        const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        pendingWheel_ += Vec2(e.wheel.preciseX, e.wheel.preciseY) * sign;
        break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: OnFinger(e); break;

    // SDL passes a device index when a controller is added but an instance id when it is removed,
    // hence the two different lookups. Removal only marks the pad; BeginFrame closes and erases
    // it.
    case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: PadFor(e.cdevice.which).removed_ = true; break;
    case SDL_CONTROLLERBUTTONDOWN: PadFor(e.cbutton.which).buttons_.Press(e.cbutton.button); break;
    case SDL_CONTROLLERBUTTONUP: PadFor(e.cbutton.which).buttons_.Release(e.cbutton.button); break;
    case SDL_CONTROLLERAXISMOTION: {
        // Keeps the index inside liveAxes_. The clamp below is for -32768, which divides to
        // slightly less than -1.
        if (e.caxis.axis >= Gamepad::kAxes) break;
        // Sticks span -32768..32767, triggers 0..32767.
        PadFor(e.caxis.which).liveAxes_[e.caxis.axis] = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
        break;
    }
    // An accelerometer at rest reports one standard gravity pointing away from the earth. Negating
    // and dividing turns that into a vector of length 1 pointing down, in units of g.
    case SDL_CONTROLLERSENSORUPDATE:
        // A controller's accelerometer stands in only when the device has none of its own.
        if (e.csensor.sensor == SDL_SENSOR_ACCEL && !accelerometer_)
            liveAcceleration_ = -Vec3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]) / SDL_STANDARD_GRAVITY;
        break;
    case SDL_SENSORUPDATE:
        if (accelerometer_ && e.sensor.which == accelerometerId_)
            liveAcceleration_ = -Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / SDL_STANDARD_GRAVITY;
        break;

    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) OnFocusLost();
        break;
    default: break;
    }
}

// Mouse events that SDL makes up from a finger are dropped, since OnFinger already handles that
// finger. liveMouse_ is updated first so that the touch begins and ends where the click happened.
void Input::OnMouseButton(const SDL_Event& e, bool down) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    const int button = MouseButtonIndex(e.button.button);
    if (button < 0) return;
    liveMouse_ = MousePixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (down) {
        mouseButtons_.Press(static_cast<std::size_t>(button));
        // A real finger on the screen keeps the mouse from adding a second, made-up touch. The
        // release needs no such test: FingerUp ignores a finger that never went down.
        if (button == 0 && !RealFingerDown()) FingerDown(true, 0, liveMouse_);
    } else {
        mouseButtons_.Release(static_cast<std::size_t>(button));
        if (button == 0) FingerUp(true, 0, liveMouse_);
    }
}

void Input::OnFinger(const SDL_Event& e) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return; // SDL's own mouse-as-touch; we make ours
    const PixelMapping& m = MappingFor(e.tfinger.windowID);
    // SDL gives finger positions as fractions of the window, while ToScreen takes points: (0.5,
    // 0.25) in an 800 by 600 window becomes (400, 150).
    const Vec2 position = m.ToScreen(Vec2(e.tfinger.x, e.tfinger.y) * m.points);
    if (e.type == SDL_FINGERDOWN) FingerDown(false, e.tfinger.fingerId, position);
    else if (e.type == SDL_FINGERMOTION) FingerMove(false, e.tfinger.fingerId, position);
    else FingerUp(false, e.tfinger.fingerId, position);
}

// Lifted touches are skipped, so a finger id that SDL reuses at once starts a new touch while the
// old one still waits to be reported as ended.
Input::TrackedTouch* Input::FindFinger(bool fromMouse, std::int64_t finger) {
    for (auto& t : tracked_)
        if (!t.lifted && t.fromMouse == fromMouse && t.sdlFinger == finger) return &t;
    return nullptr;
}

bool Input::RealFingerDown() const {
    return std::any_of(tracked_.begin(), tracked_.end(), [](const TrackedTouch& t) { return !t.fromMouse && !t.lifted; });
}

void Input::FingerDown(bool fromMouse, std::int64_t finger, Vec2 position) {
    if (FindFinger(fromMouse, finger)) return;
    // Takes the smallest id that no unfinished touch holds. With touches 0 and 1 down, once the
    // end of 0 has been reported the next finger gets 0 again, while 1 keeps its id.
    int id = 0;
    while (std::any_of(tracked_.begin(), tracked_.end(), [id](const TrackedTouch& t) { return t.fingerId == id && !t.endReported; })) ++id;
    TrackedTouch t;
    t.fromMouse = fromMouse;
    t.sdlFinger = finger;
    t.fingerId = id;
    t.position = t.framePosition = position;
    tracked_.push_back(t);
    // The pointer queue keeps each down, move and up in order, whereas touches_ boils them down to
    // one state per finger and frame.
    pendingPointers_.push_back({PointerEvent::Type::Down, id, position});
}

void Input::FingerMove(bool fromMouse, std::int64_t finger, Vec2 position) {
    TrackedTouch* t = FindFinger(fromMouse, finger);
    if (!t) return;
    t->position = position;
    pendingPointers_.push_back({PointerEvent::Type::Move, t->fingerId, position});
}

void Input::FingerUp(bool fromMouse, std::int64_t finger, Vec2 position) {
    TrackedTouch* t = FindFinger(fromMouse, finger);
    if (!t) return;
    t->position = position;
    // The entry stays in tracked_ until SnapshotTouches has reported its end.
    t->lifted = true;
    pendingPointers_.push_back({PointerEvent::Type::Up, t->fingerId, position});
}

// Keys and buttons held while another window takes the keyboard would never see their release.
void Input::OnFocusLost() {
    keys_.ReleaseAll();
    mouseButtons_.ReleaseAll();
    // The mouse touch ends where it last was. Real fingers are left alone and still end with their
    // own events.
    if (TrackedTouch* mouse = FindFinger(true, 0)) FingerUp(true, 0, mouse->position);
}

// Finds a pad by SDL instance id, adding one if there is none. Pads marked as removed are passed
// over, so their state is not revived. The pads sit behind unique_ptr, so a returned reference
// survives the vector growing, until BeginFrame erases that pad.
Gamepad& Input::PadFor(int instanceId) {
    for (auto& pad : pads_)
        if (pad->instanceId_ == instanceId && !pad->removed_) return *pad;
    // Events of a pad we did not open (or synthetic ones) still get a state.
    pads_.push_back(std::make_unique<Gamepad>());
    pads_.back()->instanceId_ = instanceId;
    return *pads_.back();
}

void Input::OpenGamepad(int deviceIndex) {
    if (!sdlReady_) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::Warning("Input: cannot open game controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // If events under this id came earlier, their pad is reused and gains its handle and name
    // here.
    Gamepad& pad = PadFor(id);
    if (pad.handle_) {
        SDL_GameControllerClose(handle); // already open: SDL hands out the same device again
        return;
    }
    pad.handle_ = handle;
    const char* name = SDL_GameControllerName(handle);
    pad.name_ = name ? name : "";
    // SDL sends no controller sensor events until the sensor is switched on.
    if (SDL_GameControllerHasSensor(handle, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(handle, SDL_SENSOR_ACCEL, SDL_TRUE);
}

// ---- the frame's snapshot ---------------------------------------------------------------------------

void Input::BeginFrame() {
    keys_.Snapshot();
    text_ = std::move(pendingText_);
    // A moved-from string holds an unspecified value, so it is cleared before new text is
    // appended; the same goes for pendingPointers_ below.
    pendingText_.clear();

    mouseButtons_.Snapshot();
    mouse_ = liveMouse_;
    mouseDelta_ = pendingMouseDelta_;
    wheel_ = pendingWheel_;
    // Deltas add up over all the events of a frame and must restart from zero, while the mouse
    // position carries over.
    pendingMouseDelta_ = pendingWheel_ = Vec2(0);

    SnapshotTouches();
    pointers_ = std::move(pendingPointers_);
    pendingPointers_.clear();

    for (auto& pad : pads_)
        if (pad->removed_ && pad->handle_ && sdlReady_) SDL_GameControllerClose(pad->handle_);
    // Later pads move down a place, so an index given to GetGamepad may mean another pad after a
    // removal.
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [](const auto& p) { return p->removed_; }), pads_.end());
    for (auto& pad : pads_) {
        pad->buttons_.Snapshot();
        pad->axes_ = pad->liveAxes_;
    }
    acceleration_ = liveAcceleration_;

    Engine* engine = Engine::CurrentOrNull();
    // Runs last because it reads this frame's keys, pad axes and mouse delta. Without an engine
    // the step is 0: held keys still set the raw axes, but the smoothed values do not build up.
    UpdateAxes(engine ? Time::unscaledDeltaTime() : 0.0f);
}

// A finger that went down and up between two frames is reported as began, then ended next frame.
void Input::SnapshotTouches() {
    // Drops touches whose end the previous snapshot showed, so Ended is seen for exactly one
    // snapshot.
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(), [](const TrackedTouch& t) { return t.endReported; }),
                   tracked_.end());
    touches_.clear();
    for (auto& t : tracked_) {
        Touch touch;
        touch.fingerId = t.fingerId;
        touch.position = t.position;
        // A tap that falls wholly between two frames is Began in the first snapshot, Ended in the
        // second and gone in the third. Movement before the first snapshot goes into the position,
        // not into a delta.
        if (t.beganPending) {
            touch.phase = TouchPhase::Began;
            t.beganPending = false;
        } else {
            touch.deltaPosition = t.position - t.framePosition;
            if (t.lifted) {
                touch.phase = TouchPhase::Ended;
                t.endReported = true;
            } else {
                touch.phase = touch.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        // The base for the next frame's delta, so several moves within one frame add up to one.
        t.framePosition = t.position;
        touches_.push_back(touch);
    }
}

void Input::UpdateAxes(float dt) {
    // Opposite keys cancel out: A and D together give 1 - 1 = 0. Two keys for the same direction
    // still count as 1.
    auto keyAxis = [this](Key negative1, Key negative2, Key positive1, Key positive2) {
        auto held = [this](Key k) { return keys_.Held(static_cast<std::size_t>(k)); };
        return (held(positive1) || held(positive2) ? 1.0f : 0.0f) - (held(negative1) || held(negative2) ? 1.0f : 0.0f);
    };
    float stickX = 0, stickY = 0;
    for (auto& pad : pads_) {
        const float x = StickValue(pad->GetAxis(GamepadAxis::LeftX));
        // SDL's stick y is positive downwards; negating it makes up positive, as for the W key.
        const float y = -StickValue(pad->GetAxis(GamepadAxis::LeftY));
        // With several pads the strongest push wins, for each axis on its own, so x and y may come
        // from different pads.
        if (std::fabs(x) > std::fabs(stickX)) stickX = x;
        if (std::fabs(y) > std::fabs(stickY)) stickY = y;
    }
    // Keys and stick are separate sources; the one pushed further wins.
    auto update = [dt](NamedAxis& axis, float keys, float stick) {
        SmoothKeyAxis(axis.keys, keys, dt);
        // Smoothing applies to the keys alone. With D just pressed (0.05 so far) and the stick at
        // 0.5, value is 0.5, while raw is 1 because it compares the stick with the unsmoothed key.
        // A tie goes to the keys.
        axis.value = std::fabs(stick) > std::fabs(axis.keys) ? stick : axis.keys;
        axis.raw = std::fabs(stick) > std::fabs(keys) ? stick : keys;
    };
    update(horizontal_, keyAxis(Key::LeftArrow, Key::A, Key::RightArrow, Key::D), stickX);
    update(vertical_, keyAxis(Key::DownArrow, Key::S, Key::UpArrow, Key::W), stickY);
    // Already the movement of one frame, so it is neither smoothed nor multiplied by dt, nor
    // limited to 1: 12 pixels give 1.2.
    mouseX_.value = mouseX_.raw = mouseDelta_.x * kMouseAxisSensitivity;
    mouseY_.value = mouseY_.raw = mouseDelta_.y * kMouseAxisSensitivity;
}

// Names must match exactly, capitals and spaces included. For any other name the callers log an
// error and return 0.
const Input::NamedAxis* Input::FindAxis(std::string_view name) const {
    if (name == "Horizontal") return &horizontal_;
    if (name == "Vertical") return &vertical_;
    if (name == "Mouse X") return &mouseX_;
    if (name == "Mouse Y") return &mouseY_;
    return nullptr;
}

// ---- static accessors -------------------------------------------------------------------------------

bool Input::GetKey(Key key) {
    const Input* in = Current();
    return in && in->keys_.Held(static_cast<std::size_t>(key));
}
bool Input::GetKeyDown(Key key) {
    const Input* in = Current();
    return in && in->keys_.Down(static_cast<std::size_t>(key));
}
bool Input::GetKeyUp(Key key) {
    const Input* in = Current();
    return in && in->keys_.Up(static_cast<std::size_t>(key));
}
// Refers to the live snapshot: the next BeginFrame replaces the text, so copy it to keep it
// longer.
const std::string& Input::inputString() {
    const Input* in = Current();
    return in ? in->text_ : kNoText;
}

bool Input::GetMouseButton(int button) {
    const Input* in = Current();
    // The sign test must precede the cast, which would turn -1 into a huge index.
    return in && button >= 0 && in->mouseButtons_.Held(static_cast<std::size_t>(button));
}
bool Input::GetMouseButtonDown(int button) {
    const Input* in = Current();
    return in && button >= 0 && in->mouseButtons_.Down(static_cast<std::size_t>(button));
}
bool Input::GetMouseButtonUp(int button) {
    const Input* in = Current();
    return in && button >= 0 && in->mouseButtons_.Up(static_cast<std::size_t>(button));
}
Vec2 Input::mousePosition() {
    const Input* in = Current();
    return in ? in->mouse_ : Vec2(0);
}
Vec2 Input::mouseScrollDelta() {
    const Input* in = Current();
    return in ? in->wheel_ : Vec2(0);
}

int Input::touchCount() {
    const Input* in = Current();
    return in ? static_cast<int>(in->touches_.size()) : 0;
}
// Returns a copy, which stays valid across frames. A bad index logs an error and gives a default
// Touch, so loop up to touchCount().
Touch Input::GetTouch(int index) {
    const Input* in = Current();
    if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) {
        Log::Error("Input: no touch ", index, " (", touchCount(), " touches)");
        return kNoTouch;
    }
    return in->touches_[static_cast<std::size_t>(index)];
}
// The list is replaced at the next BeginFrame, so neither the reference's contents nor iterators
// into it last beyond the frame.
const std::vector<PointerEvent>& Input::pointerEvents() {
    const Input* in = Current();
    return in ? in->pointers_ : kNoPointers;
}

float Input::GetAxis(std::string_view name) {
    const Input* in = Current();
    if (!in) return 0.0f;
    const NamedAxis* axis = in->FindAxis(name);
    if (!axis) Log::Error("Input: no axis named \"", name, "\"");
    return axis ? axis->value : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    const Input* in = Current();
    if (!in) return 0.0f;
    const NamedAxis* axis = in->FindAxis(name);
    if (!axis) Log::Error("Input: no axis named \"", name, "\"");
    return axis ? axis->raw : 0.0f;
}

Vec3 Input::acceleration() {
    const Input* in = Current();
    return in ? in->acceleration_ : Vec3(0);
}

int Input::gamepadCount() {
    const Input* in = Current();
    return in ? static_cast<int>(in->pads_.size()) : 0;
}
// Unlike GetTouch, a bad index is no error: it gives a shared default pad, so callers may ask for
// pad 0 without checking the count. Do not keep the reference across frames, since BeginFrame
// destroys removed pads.
const Gamepad& Input::GetGamepad(int index) {
    const Input* in = Current();
    if (!in || index < 0 || index >= static_cast<int>(in->pads_.size())) return kNoGamepad;
    return *in->pads_[static_cast<std::size_t>(index)];
}

} // namespace engine
