#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class RigidBody;
class GameObject;
class Transform;
} // namespace engine
class JoystickUI;

// The player's helicopter, flown with two sticks: the left one pitches forward and back and turns,
// the right one slides sideways and climbs or sinks. The sticks set the velocity the body closes
// on, so the helicopter hovers when they are let go and its colliders stop it at walls. On a
// desktop the keys (W A S D and the arrows) and a gamepad's two sticks stand in for the on-screen
// ones while those are untouched. Entering a checkpoint during a mission passes it.
class HelicopterPlayerControl : public engine::Component {
public:
    static constexpr float kMaxHeight = 120.0f;
    static constexpr float kFullRotorRpm = 66.0f;

    engine::Ref<engine::RigidBody> HelicopterBody;
    float EnginePower = 20.0f; // metres per second per unit of stick
    engine::Ref<engine::GameObject> MainRotor, TailRotor;
    float RotorRpm = 0.0f; // degrees per frame
    engine::Ref<engine::AudioSource> HelicopterSound;
    engine::Vec3 DesiredVelocity{0.0f};
    engine::Ref<JoystickUI> LeftJoystick, RightJoystick;
    engine::Vec2 LeftJoystickValue{0.0f}, RightJoystickValue{0.0f};
    engine::Ref<engine::GameObject> FollowCamera;

    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static engine::Vec2 StickOrDesktop(const JoystickUI* stick, bool right);
};
