/*
 * Turns touch, key or pad input into eased stick values, and those into the velocity and attitude
 * of the helicopter. One pass per frame picks the input for both sticks, smooths it, sets the
 * velocity, limits the height, then sets the rotation, rotors, sound and camera from the result.
 * Checkpoint contacts go to the mission that is running, if there is one.
 */
#include "game/missions/HelicopterPlayerControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/ui/JoystickUI.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPadDeadZone = 0.15f; // a resting pad stick must not drift the helicopter

float KeyAxis(engine::Key negative, engine::Key positive) {
    return (engine::Input::GetKey(positive) ? 1.0f : 0.0f) - (engine::Input::GetKey(negative) ? 1.0f : 0.0f);
}

// The pad stick pushed furthest, y up.
Vec2 PadStick(bool right) {
    Vec2 best(0.0f);
    for (int i = 0; i < engine::Input::gamepadCount(); ++i) {
        const engine::Gamepad& pad = engine::Input::GetGamepad(i);
        Vec2 v(pad.GetAxis(right ? engine::GamepadAxis::RightX : engine::GamepadAxis::LeftX),
               -pad.GetAxis(right ? engine::GamepadAxis::RightY : engine::GamepadAxis::LeftY));
        // The dead zone works on the stick's length, not on single axes. With no pad past it the
        // result stays zero, which leaves the choice to the keys.
        if (glm::length(v) > kPadDeadZone && glm::length(v) > glm::length(best)) best = v;
    }
    return best;
}

} // namespace

// A touched on-screen stick wins outright; otherwise the longer of pad and keys counts, the keys
// on a tie. The length is capped at 1, so W and D together give about 0.71 on each axis, while a
// half-pushed pad stick stays at half.
Vec2 HelicopterPlayerControl::StickOrDesktop(const JoystickUI* stick, bool right) {
    if (stick && stick->joystickeDokunuluyor) return stick->sonuc();
    using engine::Key;
    Vec2 keys = right ? Vec2(KeyAxis(Key::LeftArrow, Key::RightArrow), KeyAxis(Key::DownArrow, Key::UpArrow))
                      : Vec2(KeyAxis(Key::A, Key::D), KeyAxis(Key::S, Key::W));
    Vec2 pad = PadStick(right);
    Vec2 v = glm::length(pad) > glm::length(keys) ? pad : keys;
    return glm::length(v) > 1.0f ? glm::normalize(v) : v;
}

void HelicopterPlayerControl::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // At 60 frames a second this closes about 3% of the gap per frame; the clamp keeps a long
    // frame from overshooting the target.
    const float stickFollow = std::clamp(2.0f * dt, 0.0f, 1.0f);
    LeftJoystickValue += (StickOrDesktop(LeftJoystick.get(), false) - LeftJoystickValue) * stickFollow;
    RightJoystickValue += (StickOrDesktop(RightJoystick.get(), true) - RightJoystickValue) * stickFollow;

    engine::Transform& t = transform();
    // Climbing gets half the power: with EnginePower at 20, a full stick asks for 20 forward but
    // 10 upward.
    DesiredVelocity = EnginePower * (t.Right() * RightJoystickValue.x + t.Forward() * LeftJoystickValue.y +
                                     t.Up() * (RightJoystickValue.y * 0.5f));
    if (HelicopterBody) {
        Vec3 v = HelicopterBody->Velocity();
        HelicopterBody->SetVelocity(v + (DesiredVelocity - v) * std::clamp(4.0f * dt, 0.0f, 1.0f));
        HelicopterBody->SetAngularVelocity(Vec3(0.0f)); // the attitude comes from the sticks alone
    }

    Vec3 p = t.Position();
    if (p.y < 0.0f || p.y > kMaxHeight) {
        p.y = std::clamp(p.y, 0.0f, kMaxHeight);
        t.SetPosition(p);
    }

    // The heading builds on the current yaw, while pitch and roll are set afresh from the eased
    // sticks, at most 8 degrees, so released sticks level the helicopter.
    const float yaw = t.EulerAngles().y + 2.0f * LeftJoystickValue.x;
    t.SetRotation(engine::EulerToQuat(Vec3(8.0f * LeftJoystickValue.y, yaw, -8.0f * RightJoystickValue.x)));

    RotorRpm += (kFullRotorRpm - RotorRpm) * std::clamp(dt, 0.0f, 1.0f);
    if (MainRotor) MainRotor->transform().SetLocalRotation(MainRotor->transform().LocalRotation() * engine::AngleAxis(RotorRpm, engine::kUp));
    if (TailRotor) TailRotor->transform().SetLocalRotation(TailRotor->transform().LocalRotation() * engine::AngleAxis(RotorRpm, engine::kRight));
    if (HelicopterSound) HelicopterSound->SetVolume(RotorRpm / kFullRotorRpm);

    if (FollowCamera) FollowCamera->transform().SetPositionAndRotation(t.Position(), t.Rotation());
}

void HelicopterPlayerControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("CheckPoint")) return;
    GameControl* control = GameControl::instance.get();
    if (control && control->CurrentRacePoint) control->CurrentRacePoint->NextCheckpoint();
}
