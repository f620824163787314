/*
 * Merges the keyboard, the connected controllers and, in touch mode, the on-screen controls into
 * one set of driver inputs. Each later device can only strengthen what is there: pedals keep the
 * largest value, steering keeps the value farthest from centre, and the boost flags are or-ed
 * together. Mode and scheme are file-level values shared by the whole game.
 */
#include "engine/vehicle/DriveControls.h"

#include "engine/platform/Input.h"
#include "engine/vehicle/TouchDriveControls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
DriveInputMode g_mode = DriveInputMode::Desktop;
TouchScheme g_scheme = TouchScheme::Buttons;

float Held(Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; }
} // namespace

DriveInputMode DriveControls::Mode() { return g_mode; }
void DriveControls::SetMode(DriveInputMode mode) { g_mode = mode; }
TouchScheme DriveControls::Scheme() { return g_scheme; }
void DriveControls::SetScheme(TouchScheme scheme) { g_scheme = scheme; }

DriverControls DriveControls::Read() {
    DriverControls c;
    c.gas = Held(Key::UpArrow, Key::W);
    c.brake = Held(Key::DownArrow, Key::S);
    c.handbrake = Input::GetKey(Key::Space) ? 1.0f : 0.0f;
    // Holding both directions cancels out to 0.
    c.steer = Held(Key::RightArrow, Key::D) - Held(Key::LeftArrow, Key::A);
    c.boostPressed = Input::GetKeyDown(Key::LeftShift);
    c.boostReleased = Input::GetKeyUp(Key::LeftShift);
    for (int i = 0; i < Input::gamepadCount(); ++i) {
        const Gamepad& pad = Input::GetGamepad(i);
        c.gas = std::max(c.gas, pad.GetAxis(GamepadAxis::TriggerRight));
        c.brake = std::max(c.brake, pad.GetAxis(GamepadAxis::TriggerLeft));
        if (pad.GetButton(GamepadButton::A)) c.handbrake = 1.0f;
        float stick = pad.GetAxis(GamepadAxis::LeftX);
        // Values past the dead zone are not rescaled, so steering starts at 0.12. The D-pad is
        // read afterwards and replaces the stick, right winning if both sides are down.
        if (std::fabs(stick) < 0.12f) stick = 0.0f; // dead zone
        if (pad.GetButton(GamepadButton::DpadLeft)) stick = -1.0f;
        if (pad.GetButton(GamepadButton::DpadRight)) stick = 1.0f;
        // The comparison is strict, so on a tie the earlier device keeps the steering: a right key
        // at 1 holds against a stick at -1.
        if (std::fabs(stick) > std::fabs(c.steer)) c.steer = stick;
        c.boostPressed |= pad.GetButtonDown(GamepadButton::B);
        c.boostReleased |= pad.GetButtonUp(GamepadButton::B);
    }
    if (g_mode == DriveInputMode::Touch)
        if (TouchDriveControls* touch = TouchDriveControls::Current()) {
            c.gas = std::max(c.gas, touch->Gas());
            c.brake = std::max(c.brake, touch->Brake());
            c.handbrake = std::max(c.handbrake, touch->Handbrake());
            if (std::fabs(touch->Steer()) > std::fabs(c.steer)) c.steer = touch->Steer();
            c.boostPressed |= touch->BoostPressed();
            c.boostReleased |= touch->BoostReleased();
        }
    return c;
}

} // namespace engine
