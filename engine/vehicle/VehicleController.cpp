/*
 * Simulates a car's drive train and steering on top of its wheel colliders. Update copies the
 * player's controls into the public inputs, which other code may write instead for a car that is
 * not player-controlled. FixedUpdate then derives direction, nitro, gear and engine speed from
 * them, in that order, and ApplyWheels turns the results into torques and a steering angle.
 * Backfire and drift state follow from the same step. LateUpdate moves the visual mounts onto the
 * wheels.
 */
#include "engine/vehicle/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/DriveControls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enabled controllers in the order they were enabled, which decides whom Player picks if several
// are player-controlled. The pointers are not owned, so OnDisable has to run before a controller
// is destroyed.
std::vector<VehicleController*> g_enabled;

constexpr int kRearLeft = 2, kRearRight = 3;

// Less of a pedal's torque the more its wheel slips beyond the limit (never below a tenth).
float SlipScale(float slip, float limit) {
    // With a limit of 0.25, a slip of 0.5 halves the torque and a slip of 5 hits the floor of 0.1.
    // Negative slip keeps the full torque.
    return slip > limit ? std::max(limit / slip, 0.1f) : 1.0f;
}

} // namespace

RigidBody* VehicleController::Body() const { return GetComponent<RigidBody>(); }

float VehicleController::Speed() const {
    RigidBody* body = Body();
    return body ? glm::length(body->Velocity()) * 3.6f : 0.0f;
}

float VehicleController::ForwardSpeed() const {
    RigidBody* body = Body();
    return body ? glm::dot(body->Velocity(), transform().Forward()) : 0.0f;
}

float VehicleController::VelocityAngle() const {
    RigidBody* body = Body();
    if (!body) return 0.0f;
    Vec3 up = transform().Up();
    // Both vectors are flattened onto the car's own floor plane, so rising or falling does not
    // count as sliding. Near rest the velocity has no useful direction, hence the zero.
    Vec3 v = ProjectOnPlane(body->Velocity(), up);
    if (glm::length(v) < kStandingSpeed) return 0.0f;
    return SignedAngle(ProjectOnPlane(transform().Forward(), up), v, up);
}

float VehicleController::SteerLock() const {
    // By default 75 km/h gives t = 0.5 and a lock of 24 degrees. A threshold of zero selects the
    // high-speed angle and avoids dividing by zero.
    float t = highSpeedSteerAngleAtSpeed > 0.0f ? Speed() / highSpeedSteerAngleAtSpeed : 1.0f;
    return Mathf::Lerp(lowSpeedSteerAngle, highSpeedSteerAngle, t);
}

void VehicleController::ResizeChassis(const Vec3& localScale) {
    if (chassis) chassis->transform().SetLocalScale(localScale);
}

void VehicleController::RecentreWheelEffects(int wheel, bool onCentreLine) {
    if (wheel < 0 || wheel >= kWheels || !wheels[static_cast<size_t>(wheel)]) return;
    Transform& t = wheels[static_cast<size_t>(wheel)]->transform();
    // The effects are children of the wheel, so the negated local x cancels the wheel's own
    // offset: a wheel at x = -0.8 places them at +0.8. All its children are moved.
    Vec3 place = onCentreLine ? Vec3(-t.LocalPosition().x, 0.0f, 0.0f) : Vec3(0.0f);
    for (Transform* child : t.Children()) child->SetLocalPosition(place);
}

void VehicleController::Settle() {
    if (RigidBody* body = Body()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    for (const auto& wheel : wheels)
        if (wheel) {
            // Spin and motor torque are cleared here because ApplyWheels writes new values no
            // sooner than the next fixed step.
            wheel->StopSpin();
            wheel->motorTorque = 0.0f;
        }
    gasInput = brakeInput = steerInput = boostInput = 0.0f;
    direction_ = 1;
    gear_ = 1;
    shiftTimer_ = 0.0f;
    rpm_ = idleRpm;
    throttle_ = 0.0f;
}

void VehicleController::AlignWheels() {
    for (size_t i = 0; i < kWheels; ++i) {
        if (!wheels[i] || !wheelMounts[i]) continue;
        Vec3 position;
        Quat rotation;
        wheels[i]->GetWorldPose(position, rotation);
        wheelMounts[i]->transform().SetPositionAndRotation(position, rotation);
    }
}

std::vector<GroundMaterial>* VehicleController::GroundFriction() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? &world->GroundMaterials() : nullptr;
}

VehicleController* VehicleController::Player() {
    for (VehicleController* c : g_enabled)
        if (c->playerControlled) return c;
    return nullptr;
}

void VehicleController::OnEnable() { g_enabled.push_back(this); }

void VehicleController::OnDisable() { std::erase(g_enabled, this); }

bool VehicleController::Driven(int wheel) const {
    switch (drivetrain) {
    case Drivetrain::RearWheels: return wheel >= 2;
    case Drivetrain::FrontWheels: return wheel < 2;
    case Drivetrain::AllWheels: return true;
    }
    return false;
}

float VehicleController::DrivenWheelRpm() const {
    // Absolute values make reversing count as positive rpm, which the gearbox expects. Missing
    // wheels are left out of the average.
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < kWheels; ++i)
        if (Driven(i) && wheels[static_cast<size_t>(i)]) {
            sum += std::fabs(wheels[static_cast<size_t>(i)]->Rpm());
            ++count;
        }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

float VehicleController::CurveAt(float rpm) const {
    if (torqueCurve.empty()) return 1.0f;
    // With the default curve, 1925 rpm of 7000 is x = 0.275, halfway along the first segment, so
    // the result is 0.875. Outside the curve the nearest end point holds.
    float x = maxRpm > 0.0f ? rpm / maxRpm : 0.0f;
    if (x <= torqueCurve.front().x) return torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i)
        if (x <= torqueCurve[i].x) {
            const Vec2& a = torqueCurve[i - 1];
            const Vec2& b = torqueCurve[i];
            return Mathf::Lerp(a.y, b.y, Mathf::InverseLerp(a.x, b.x, x));
        }
    return torqueCurve.back().y;
}

void VehicleController::FixedUpdate() {
    float dt = Time::deltaTime();
    if (dt <= 0.0f || !Body()) return;
    // The order matters: UpdateDirection sets throttle_, which the next three use, and
    // UpdateGearbox sets rpm_ before ApplyWheels needs it. lastGas_ is stored last so that
    // UpdateBackfire still sees the previous step's pedal.
    UpdateDirection();
    UpdateNitro(dt);
    UpdateGearbox(dt);
    ApplyWheels();
    UpdateBackfire(dt);
    UpdateDrifting();
    lastGas_ = gasInput;
}

void VehicleController::UpdateDirection() {
    if (std::fabs(ForwardSpeed()) < kStandingSpeed) {
        // Holding both pedals changes nothing, since the other pedal must be below 0.1.
        if (direction_ > 0 && brakeInput > 0.1f && gasInput < 0.1f) direction_ = -1;
        else if (direction_ < 0 && gasInput > 0.1f && brakeInput < 0.1f) direction_ = 1;
    }
    throttle_ = Mathf::Clamp01(direction_ > 0 ? gasInput : brakeInput);
}

void VehicleController::UpdateNitro(float dt) {
    bool pedal = boostInput >= 0.8f;
    // Any gas will do: a dosed touch pedal held in its middle gives well under full throttle.
    bool underWay = throttle_ > 0.0f || std::fabs(ForwardSpeed()) >= kStandingSpeed;
    // At the default rate a full tank burns for about 7.9 seconds, from 100 down to 5 units.
    bool burning = pedal && underWay && nitro > 5.0f;
    if (burning) nitro -= nitroBurnRate * dt;
    // A pedal held on an empty tank does not refill it: the flame would flicker on and off.
    else if (!pedal && nitro < 100.0f) nitro = std::min(100.0f, nitro + nitroRefillRate * dt);
    // onNitro is called on a change, not on every step.
    if (burning == nitroBurning_) return;
    nitroBurning_ = burning;
    if (onNitro) onNitro(burning);
}

float VehicleController::GearRatio(int gear) const {
    // The reverse ratio is positive too; ApplyWheels gets the backward sign from direction_.
    if (gear < 0) return reverseRatio * finalDriveRatio;
    const int top = static_cast<int>(gearRatios.size());
    return (top ? gearRatios[static_cast<size_t>(std::clamp(gear, 1, top) - 1)] : 1.0f) * finalDriveRatio;
}

void VehicleController::UpdateGearbox(float dt) {
    const int top = static_cast<int>(gearRatios.size());
    float wheelRpm = DrivenWheelRpm();
    if (direction_ < 0) gear_ = -1;
    else if (gear_ < 1) gear_ = 1;
    if (shiftTimer_ > 0.0f) {
        shiftTimer_ -= dt;
    } else if (gear_ > 0) {
        // By default first gear shifts up at about 564 wheel rpm, where second turns the engine at
        // about 4266. That is well above shiftDownRpm, so the box does not hunt. Shifting down
        // also requires the lower gear to stay below 90% of shiftUpRpm.
        if (gear_ < top && wheelRpm * GearRatio(gear_) > shiftUpRpm) {
            ++gear_;
            shiftTimer_ = shiftTime;
        } else if (gear_ > 1 && wheelRpm * GearRatio(gear_) < shiftDownRpm && wheelRpm * GearRatio(gear_ - 1) < shiftUpRpm * 0.9f) {
            --gear_;
            shiftTimer_ = shiftTime;
        }
    }
    // Pulling away the clutch slips: the engine runs above what the wheels allow.
    float clutchRpm = idleRpm + throttle_ * (0.45f * maxRpm - idleRpm);
    float rpm = wheelRpm * GearRatio(gear_);
    // The clutch figure counts in first and reverse alone: full throttle from rest gives 3150 rpm
    // by default.
    rpm_ = std::max({rpm, idleRpm, std::abs(gear_) == 1 ? clutchRpm : 0.0f});
}

void VehicleController::ApplyWheels() {
    // Stays zero during a shift and at the rev limit. A default car at full throttle from rest
    // gets about 4400 N·m, 2200 for each rear wheel.
    float torque = 0.0f;
    if (shiftTimer_ <= 0.0f && rpm_ < maxRpm)
        torque = maxEngineTorque * CurveAt(rpm_) * throttle_ * GearRatio(gear_) * (nitroBurning_ ? nitroTorqueFactor : 1.0f) *
                 static_cast<float>(direction_);
    int driven = 0;
    for (int i = 0; i < kWheels; ++i) driven += Driven(i) && wheels[static_cast<size_t>(i)] ? 1 : 0;
    float brakePedal = Mathf::Clamp01(direction_ > 0 ? brakeInput : gasInput);
    float handbrake = Mathf::Clamp01(handbrakeInput);

    float lock = SteerLock();
    float steer = Mathf::Clamp(steerInput, -1.0f, 1.0f) * lock;
    // A velocity angle of 20 degrees adds 12 degrees of steer by default. Beyond 90 degrees the
    // car is moving backwards and gets no help. The clamp below keeps the sum within the lock.
    if (direction_ > 0 && ForwardSpeed() > 3.0f) {
        float angle = VelocityAngle();
        if (std::fabs(angle) < 90.0f) steer += counterSteer * angle;
    }
    steer = Mathf::Clamp(steer, -lock, lock);

    for (int i = 0; i < kWheels; ++i) {
        WheelCollider* w = wheels[static_cast<size_t>(i)].get();
        if (!w) continue;
        WheelHit hit;
        float slip = w->GetGroundHit(hit) ? hit.forwardSlip : 0.0f;
        bool rear = i == kRearLeft || i == kRearRight;
        float motor = Driven(i) && driven ? torque / static_cast<float>(driven) : 0.0f;
        // A pulled handbrake declutches the rear wheels it holds.
        if (rear && handbrake > 0.5f) motor = 0.0f;
        // The slip's sign follows the motor torque, so wheelspin is reduced in reverse as well.
        motor *= SlipScale(motor >= 0.0f ? slip : -slip, tractionSlip);
        float brake = brakePedal * brakeTorque * SlipScale(std::fabs(slip), tractionSlip);
        // The stronger of the two brakes wins; they do not add up.
        if (rear) brake = std::max(brake, handbrake * handbrakeTorque);
        w->motorTorque = motor;
        w->brakeTorque = brake;
        if (i < 2) w->steerAngle = steer;
    }
}

void VehicleController::UpdateBackfire(float dt) {
    if (backfireTimer_ > 0.0f) {
        backfireTimer_ -= dt;
        if (backfireTimer_ <= 0.0f && onBackfire) onBackfire(false);
        return;
    }
    // The pedal must drop from 0.5 or more to below 0.2 within one fixed step, so a slow lift sets
    // off nothing.
    if (lastGas_ >= 0.5f && gasInput < 0.2f && rpm_ > 0.7f * maxRpm) {
        backfireTimer_ = backfireTime;
        if (onBackfire) onBackfire(true);
    }
}

void VehicleController::UpdateDrifting() {
    float slip = 0.0f;
    int grounded = 0;
    for (int i : {kRearLeft, kRearRight}) {
        WheelHit hit;
        if (wheels[static_cast<size_t>(i)] && wheels[static_cast<size_t>(i)]->GetGroundHit(hit)) {
            slip += std::fabs(hit.sidewaysSlip);
            ++grounded;
        }
    }
    if (!grounded) {
        drifting_ = false;
        return;
    }
    float degrees = slip / static_cast<float>(grounded) * Mathf::Rad2Deg;
    // The lower threshold while drifting, 8.4 degrees against 12 by default, stops the state from
    // flickering around one value.
    float threshold = drifting_ ? 0.7f * driftSlipAngle : driftSlipAngle;
    drifting_ = Speed() > driftMinSpeed && degrees > threshold;
}

void VehicleController::ReadControls(float dt) {
    DriverControls c = DriveControls::Read();
    gasInput = c.gas;
    brakeInput = c.brake;
    handbrakeInput = c.handbrake;
    // A step of 0.02 seconds covers 14% of the remaining way by default.
    steerInput = Mathf::Lerp(steerInput, c.steer, dt * steeringSensitivity);
    // Boost arrives as press and release events, so boostInput holds its value between them; if
    // both come in one frame, the release wins.
    if (c.boostPressed) boostInput = 1.0f;
    if (c.boostReleased) boostInput = 0.0f;
}

void VehicleController::Update() {
    if (playerControlled && Input::Current()) ReadControls(Time::deltaTime());
}

void VehicleController::LateUpdate() { AlignWheels(); }

} // namespace engine
