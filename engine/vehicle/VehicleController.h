#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {

class RigidBody;
class WheelCollider;

// The vehicle physics controller: engine, gearbox, brakes, steering and nitro of a car built from
// a RigidBody and four WheelColliders. Each fixed step it turns the driver's inputs into motor,
// brake and steering values on the wheels; each frame it reads the player's controls (see
// DriveControls) and puts the visual wheel mounts where the wheels are.
//
// The rig it expects, as the player's car is laid out (assets/vehicle/PlayerCar.json):
//
//   PlayerCar            tag "Player"; RigidBody, VehicleController (and the game's helpers)
//     BodyMount          the visible body goes here
//     Chassis            BoxCollider, scaled by ResizeChassis
//     WheelFL .. WheelRR WheelColliders; their children are the wheel effects (SkidMarks,
//                        TyreSmoke), moved by RecentreWheelEffects
//     MountFL .. MountRR visual wheel mounts, placed on the wheels every frame
//     NeonMount, PlateMount, SpoilerMount/SpoilerSpawnPosition
//
// wheels, wheelMounts and chassis hold those objects, always in the order front-left,
// front-right, rear-left, rear-right.
//
// Inputs: gas, brake and handbrake are pedals (0..1), steer is -1 (left) .. 1 (right), boost the
// nitro pedal (0..1). Driving forward the gas pedal drives and the brake pedal brakes; once the car
// stands (below kStandingSpeed) the brake pedal puts it in reverse, where the brake pedal drives
// backwards and the gas pedal brakes, until gas alone puts it back in forward.
class VehicleController : public Component {
public:
    enum class Drivetrain { RearWheels, FrontWheels, AllWheels };
    static constexpr int kWheels = 4;
    static constexpr float kStandingSpeed = 1.0f; // m/s along the heading

    // The rig.
    std::array<Ref<WheelCollider>, kWheels> wheels;
    std::array<Ref<GameObject>, kWheels> wheelMounts;
    Ref<GameObject> chassis;

    // Engine: the torque at the engine is maxEngineTorque times the torque curve at the engine's
    // speed. The curve is a list of (rpm / maxRpm, share of maxEngineTorque) points joined by
    // straight lines. At maxRpm the rev limiter cuts the torque.
    float maxEngineTorque = 400.0f; // N·m
    std::vector<Vec2> torqueCurve{{0.0f, 0.75f}, {0.55f, 1.0f}, {1.0f, 0.85f}};
    float idleRpm = 900.0f;
    float maxRpm = 7000.0f;
    // Gearbox: automatic, ratios times finalDriveRatio between the engine and the driven wheels.
    std::vector<float> gearRatios{3.2f, 2.1f, 1.55f, 1.2f, 0.98f, 0.8f};
    float reverseRatio = 3.3f;
    float finalDriveRatio = 3.6f;
    float shiftUpRpm = 6500.0f;
    float shiftDownRpm = 3000.0f;
    float shiftTime = 0.15f; // seconds without drive while a gear changes
    Drivetrain drivetrain = Drivetrain::RearWheels;
    // Driven wheels spinning faster than this slip ratio get less torque, braked wheels sliding
    // more than it less brake (the handbrake is left alone).
    float tractionSlip = 0.25f;

    // Brakes: torque per wheel at full pedal; the handbrake holds the rear wheels.
    float brakeTorque = 2500.0f;
    float handbrakeTorque = 5000.0f;

    // Steering: the front wheels' lock goes from lowSpeedSteerAngle when standing to
    // highSpeedSteerAngle at highSpeedSteerAngleAtSpeed (km/h) and beyond. The player's steering
    // follows the controls at steeringSensitivity per second. While the car slides, counterSteer
    // turns the front wheels toward where it is going: degrees of steer per degree of velocity angle.
    float lowSpeedSteerAngle = 36.0f;
    float highSpeedSteerAngle = 12.0f;
    float highSpeedSteerAngleAtSpeed = 150.0f;
    float steeringSensitivity = 7.0f;
    float counterSteer = 0.6f;

    // Nitro supply, 0..100 units (more may be added from outside; refilling stops at 100). It
    // burns while boost is at least 0.8, the car is under way (a pedal drives it, or it rolls) and
    // more than 5 units are left, giving the engine nitroTorqueFactor times its torque; it refills
    // while the nitro pedal is up.
    float nitro = 100.0f;
    float nitroBurnRate = 12.0f;  // units per second
    float nitroRefillRate = 2.0f; // units per second
    float nitroTorqueFactor = 1.35f;

    // The car is drifting while it moves faster than driftMinSpeed (km/h) with its rear wheels
    // sliding sideways by more than driftSlipAngle degrees (it stops at 70% of that).
    float driftSlipAngle = 12.0f;
    float driftMinSpeed = 15.0f;

    // Inputs (see above). A player-controlled car reads them from the controls each frame while
    // an input system runs; whoever drives it otherwise writes them.
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    float steerInput = 0.0f;
    float boostInput = 0.0f;
    bool playerControlled = true;

    // For the game: nitro starting (true) and stopping (false) to burn; an exhaust backfire (a
    // lift of the throttle at high rpm) starting and ending.
    std::function<void(bool burning)> onNitro;
    std::function<void(bool firing)> onBackfire;
    float backfireTime = 0.3f;
    // Whether the wheels' skid marks are laid (a motorcycle lays none).
    bool laySkidMarks = true;

    // Read-outs.
    RigidBody* Body() const;
    float Speed() const;          // km/h, whichever way
    float ForwardSpeed() const;   // m/s along the heading (negative backwards)
    int Direction() const { return direction_; } // +1 forward, -1 reverse
    int Gear() const { return gear_; }           // 1.. forward, -1 reverse
    float EngineRpm() const { return rpm_; }
    float Throttle() const { return throttle_; } // the pedal that drives, 0..1
    bool NitroBurning() const { return nitroBurning_; }
    bool Backfiring() const { return backfireTimer_ > 0.0f; }
    bool IsDrifting() const { return drifting_; }
    // Degrees from the heading to the velocity about the up axis (positive: moving to the right
    // of the heading); 0 below walking pace.
    float VelocityAngle() const;
    // The front wheels' steering lock at the current speed.
    float SteerLock() const;

    // The three operations the game adds to the package: scale the chassis collider's object;
    // put a wheel collider's effects on the car's centre line (or back under the wheel); and
    // place the visual wheel mounts on the wheels now (after a camber change, say).
    void ResizeChassis(const Vec3& localScale);
    void RecentreWheelEffects(int wheel, bool onCentreLine);
    void AlignWheels();
    // Puts the car at rest where it stands: no velocity, no wheel spin, pedals and steering off,
    // first gear at idle. For a car put somewhere by hand (a spawn, the garage).
    void Settle();

    // The physics world's ground friction table (each ground material's tyre stiffnesses), shared
    // by every car; null without a physics world.
    static std::vector<GroundMaterial>* GroundFriction();
    // The player's car: the first enabled player-controlled controller, or null.
    static VehicleController* Player();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ReadControls(float dt);
    void UpdateDirection();
    void UpdateGearbox(float dt);
    void UpdateNitro(float dt);
    void UpdateBackfire(float dt);
    void ApplyWheels();
    void UpdateDrifting();
    float DrivenWheelRpm() const;
    // Engine turns per wheel turn in a gear (-1: reverse), final drive included.
    float GearRatio(int gear) const;
    float CurveAt(float rpm) const;
    bool Driven(int wheel) const;

    int direction_ = 1;
    int gear_ = 1;
    float shiftTimer_ = 0.0f;
    float rpm_ = 0.0f;
    float throttle_ = 0.0f;
    bool nitroBurning_ = false;
    float backfireTimer_ = 0.0f;
    float lastGas_ = 0.0f;
    bool drifting_ = false;
};

} // namespace engine
