/*
 * Keeps a smoothed heading, height and roll for the camera and rebuilds its full placement from
 * them each frame. FixedUpdate only estimates the car's acceleration; LateUpdate runs Follow,
 * which eases the state, derives the wanted place, pulls it in for obstacles and lifts it off the
 * ground. Shoot then blends that result toward the shot before the transform is written. Snap
 * takes the same path but sets the state outright.
 */
#include "engine/vehicle/ChaseCamera.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/VehicleController.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kLagPerAcceleration = 0.08f; // metres of lag per m/s² of the car's acceleration
constexpr float kTiltPerDegree = 0.3f;       // degrees of roll per degree of velocity angle
constexpr float kInsideProbe = 0.3f;         // metres round the camera that count as inside

// The provider is built on first use, so it can be installed at any time, even before other
// globals are set up.
ChaseCamera::LookAxisProvider& LookProvider() {
    static ChaseCamera::LookAxisProvider provider;
    return provider;
}

float LookAxis(std::string_view axis) { return LookProvider() ? LookProvider()(axis) : Input::GetAxis(axis); }
} // namespace

void ChaseCamera::SetLookAxisProvider(LookAxisProvider provider) { LookProvider() = std::move(provider); }

void ChaseCamera::Look(float dt) {
    lookYaw_ += LookAxis("Mouse X") * lookDegreesPerUnit;
    lookPitch_ = Mathf::Clamp(lookPitch_ - LookAxis("Mouse Y") * lookDegreesPerUnit, minLookPitch, maxLookPitch);
    // Wraps the swing into -180 to 180, so 190 becomes -170 and recentring takes the short way
    // back.
    lookYaw_ = Mathf::Repeat(lookYaw_ + 180.0f, 360.0f) - 180.0f;
    if (recentre) {
        float back = Mathf::Clamp01(dt * recentreRate);
        lookYaw_ -= lookYaw_ * back;
        lookPitch_ -= lookPitch_ * back;
    }
}

void ChaseCamera::Snap() { Follow(0.0f, true); }

void ChaseCamera::FixedUpdate() {
    if (!target) return;
    float dt = Time::deltaTime();
    float speed = target->ForwardSpeed();
    // Speed going from 10 to 10.2 in a 0.02 s step reads as 10 m/s², of which 6 percent is blended
    // in. A zero step is skipped, as it would divide by zero.
    if (dt > 0.0f) acceleration_ = Mathf::Lerp(acceleration_, (speed - lastForwardSpeed_) / dt, dt * 3.0f);
    lastForwardSpeed_ = speed;
}

// placed_ stays false while there is no target, so the first frame that has one snaps instead of
// gliding in from elsewhere.
void ChaseCamera::LateUpdate() { Follow(Time::deltaTime(), !placed_); }

void ChaseCamera::Follow(float dt, bool snap) {
    if (!target) return;
    // Where the car is drawn this frame (between physics steps when its body interpolates).
    Mat4 car = RigidBody::RenderMatrix(target->transform());
    Vec3 carPosition(car[3]);
    // The heading is taken from the forward axis flattened onto the ground plane, so the car's
    // pitch on a slope does not disturb it.
    Vec3 carForward = SafeNormalize(ProjectOnPlane(Vec3(car[2]), kUp));
    float carYaw = std::atan2(carForward.x, carForward.z) * Mathf::Rad2Deg;
    float tilt = Mathf::Clamp(target->VelocityAngle() * kTiltPerDegree, -maximumTilt, maximumTilt);
    if (snap) {
        yaw_ = carYaw;
        y_ = carPosition.y;
        tilt_ = tilt;
        lookYaw_ = lookPitch_ = 0.0f;
        placed_ = true;
    } else {
        if (freeLook) Look(dt);
        // DeltaAngle goes the short way round, from 350 to 10 as +20, and the clamp keeps a long
        // frame from overshooting the car's heading.
        yaw_ += Mathf::DeltaAngle(yaw_, carYaw) * Mathf::Clamp01(dt * rotationDamping);
        y_ = Mathf::Lerp(y_, carPosition.y, dt * heightDamping);
        tilt_ = Mathf::Lerp(tilt_, tilt, dt * 4.0f);
    }

    float yaw = (yaw_ + lookYaw_) * Mathf::Deg2Rad;
    Vec3 back(-std::sin(yaw), 0.0f, -std::cos(yaw));
    Vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    // With a distance of 6, an acceleration of 10 m/s² adds 0.8 m. Braking takes off at most 1.8
    // m.
    float lag = Mathf::Clamp(acceleration_ * kLagPerAcceleration, -0.3f * distance, maximumDistanceOffset * 0.01f * distance);
    Vec3 pivot(carPosition.x, y_ + lookHeight, carPosition.z);
    Vec3 wanted = Vec3(carPosition.x, y_, carPosition.z) + back * (distance + lag) + right * lateralOffset +
                  kUp * (height + verticalOffset);
    // Turning the offset about the pivot keeps the camera's distance from it while it rises or
    // sinks.
    if (lookPitch_ != 0.0f) wanted = pivot + AngleAxis(lookPitch_, right) * (wanted - pivot);

    if (const PhysicsWorld* world = PhysicsWorld::Current()) {
        Vec3 toCamera = wanted - pivot;
        float length = glm::length(toCamera);
        if (length > 1e-4f) {
            Vec3 direction = toCamera / length;
            LayerMask mask = obstacleMask;
            if (insideMask != 0 && !world->OverlapSphere(wanted, kInsideProbe, insideMask).empty()) mask |= insideMask;
            // The ray reaches 0.3 past the camera and a hit is backed off by the same amount, so a
            // wall 4 m from the pivot puts the camera at 3.7 m. It comes no closer to the pivot
            // than 0.3 m.
            if (auto hit = world->Raycast(pivot, direction, length + 0.3f, mask))
                wanted = pivot + direction * std::max(hit->distance - 0.3f, 0.3f);
        }
        const float probe = 2.0f;
        // This runs after the pull-in because it needs the final spot. Starting 2 m higher finds
        // ground that lies above the camera as well as below it.
        if (auto ground = world->Raycast(wanted + kUp * probe, -kUp, probe + groundClearance, obstacleMask))
            wanted.y = std::max(wanted.y, ground->point.y + groundClearance);
    }

    Quat look = LookRotation(SafeNormalize(pivot - wanted), kUp) * AngleAxis(tilt_, kForward);
    Shoot(dt, snap, pivot, wanted, look);
    transform().SetPositionAndRotation(wanted, look);
}

void ChaseCamera::Shoot(float dt, bool snap, const Vec3& pivot, Vec3& position, Quat& look) {
    if (!shots || !shots->controller || !shot) return;
    const bool playing = !shots->controller->states.empty() && shots->CurrentState() != shots->controller->states.front().name;
    const float wanted = playing ? 1.0f : 0.0f;
    // A snap or a zero blend time jumps straight to the wanted weight, which also avoids dividing
    // by zero.
    shotWeight_ = snap || shotBlend <= 0.0f ? wanted : Mathf::MoveTowards(shotWeight_, wanted, dt / shotBlend);
    // The rig keeps the heading the car had when the shot began, however the car turns under it.
    if (shotWeight_ == 0.0f) rigYaw_ = yaw_;
    // The rig is moved even while no shot shows, so it is already at the car when one begins.
    shots->transform().SetPositionAndRotation(Vec3(pivot.x, y_, pivot.z), EulerToQuat(Vec3(0.0f, rigYaw_, 0.0f)));
    if (shotWeight_ == 0.0f) return;
    // Smoothstep starts and ends the move gently: a weight of 0.25 gives about 0.16, and 0.5 gives
    // 0.5.
    const float t = shotWeight_ * shotWeight_ * (3.0f - 2.0f * shotWeight_);
    const Vec3 eye = shot->transform().Position();
    position = glm::mix(position, eye, t);
    // Only the shot object's position is used; the view from there is aimed at the pivot.
    look = glm::slerp(look, LookRotation(SafeNormalize(pivot - eye), kUp), t);
}

} // namespace engine
