/*
 * Holds a body's settings and passes them on to its Bullet body while one exists. OnEnable and
 * OnDisable register it with the physics world and take it out again; without a Bullet body,
 * velocities are kept in the component's own fields. Continuous forces add up in accumulators,
 * while impulses change the velocity at once. The last part blends the poses of the previous and
 * current step, so that drawing between fixed steps looks smooth.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// A single NaN or infinity in a velocity or force would spread through later sums, so such input
// is dropped with a warning and the old value stays.
bool Usable(const Vec3& v, const char* what) {
    if (IsFinite(v)) return true;
    Log::Warning("RigidBody: ignored a ", what, " that is not a finite number");
    return false;
}

} // namespace

RigidBody::RigidBody() = default;

// Copies settings only. Velocities, gathered forces and the links to the world and its Bullet body
// are left out, so the copy has to be registered by its own OnEnable.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_), useGravity_(o.useGravity_),
      kinematic_(o.kinematic_), interpolate_(o.interpolate_), customCom_(o.customCom_),
      sleepThreshold_(o.sleepThreshold_), com_(o.com_) {}

RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

// Uses the world the body was registered with, not Current(), which may be null or another world
// by now.
void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::SetMass(float mass) {
    // The negated comparison also refuses NaN. Mass must stay above zero because AddForce divides
    // by it.
    if (!(mass > 0.0f) || !std::isfinite(mass)) return;
    mass_ = mass;
    if (world_) world_->ApplyMassProperties(*this);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (world_) world_->ApplyMassProperties(*this);
}

// Either way the body loses its motion, so one released from kinematic control starts from rest.
// Setting the value it already has returns early and keeps the velocity.
void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    velocity_ = angularVelocity_ = Vec3(0.0f);
    if (!body_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // The body stays where the world last put it; its transform decides from the next step on.
    ApplyKinematicFlags();
    // All three poses are set alike, which leaves interpolation nothing to blend and gives the
    // next step no difference to take for a teleport.
    writtenPosition_ = previousPosition_ = currentPosition_ = transform().Position();
    writtenRotation_ = previousRotation_ = currentRotation_ = transform().Rotation();
    // Bullet places a body by its centre of mass, the transform by the object's origin. An
    // unrotated body at (0, 1, 0) with com_ (0, -0.5, 0) goes to (0, 0.5, 0).
    body_->setCenterOfMassTransform(ToBt(writtenPosition_ + writtenRotation_ * com_, writtenRotation_));
}

// Needs a registered body, since world_ is used unchecked. A body turned dynamic is woken last, or
// it could stay asleep where it was held.
void RigidBody::ApplyKinematicFlags() {
    world_->ApplyMassProperties(*this);
    ApplySleepThreshold();
    if (!kinematic_) body_->activate(true);
}

void RigidBody::OnOriginShift(const Vec3& move) {
    // Kept in scene space: left behind, the next step would take the shift for a teleport (and a
    // kinematic body for a sweep), and the frames drawn before it would show the old place.
    previousPosition_ += move;
    currentPosition_ += move;
    if (!body_) return;
    // Read from the transform instead of adding move, so the transform must already have been
    // shifted when this is called.
    writtenPosition_ = transform().Position();
    writtenRotation_ = transform().Rotation();
    body_->setCenterOfMassTransform(ToBt(writtenPosition_ + writtenRotation_ * com_, writtenRotation_));
}

void RigidBody::SetSleepThreshold(float threshold) {
    if (!(threshold >= 0.0f)) return;
    sleepThreshold_ = threshold;
    ApplySleepThreshold();
}

// Kept apart from the threshold, so that ending it brings back the sleep behaviour set before.
void RigidBody::SetKeptAwake(bool awake) {
    if (awake == keptAwake_) return;
    keptAwake_ = awake;
    ApplySleepThreshold();
}

void RigidBody::ApplySleepThreshold() {
    if (!body_) return;
    if (kinematic_ || keptAwake_ || sleepThreshold_ >= kNeverSleep) {
        // The forced call is needed both here and when leaving this state, because Bullet's plain
        // setActivationState does not change a body out of DISABLE_DEACTIVATION.
        body_->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    // The threshold is kinetic energy per unit of mass, v * v / 2, so the matching speed is sqrt(2
    // * threshold): 0.005 gives 0.1. The same number serves as linear and angular limit.
    float speed = std::sqrt(2.0f * sleepThreshold_);
    body_->setSleepingThresholds(speed, speed);
}

bool RigidBody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
    if (body_ && !kinematic_) body_->activate(true);
}

// Velocities are cleared first so that the body reads as still and does not resume its old motion
// on waking. A body that may not deactivate is left alone.
void RigidBody::Sleep() {
    if (!body_ || kinematic_ || body_->getActivationState() == DISABLE_DEACTIVATION) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

Vec3 RigidBody::Velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(const Vec3& v) {
    if (kinematic_ || !Usable(v, "velocity")) return;
    if (!body_) {
        velocity_ = v;
        return;
    }
    body_->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the simulation, so a new velocity would have no effect until
    // something woke it.
    body_->activate(true);
}

Vec3 RigidBody::AngularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_; }

void RigidBody::SetAngularVelocity(const Vec3& w) {
    if (kinematic_ || !Usable(w, "angular velocity")) return;
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

// Adds the spin's share, the cross product of angular velocity and the arm from the centre of
// mass. With no linear motion, spin (0, 2, 0) and arm (1, 0, 0) give (0, 0, -2).
Vec3 RigidBody::GetPointVelocity(const Vec3& p) const {
    return Velocity() + glm::cross(AngularVelocity(), p - WorldCenterOfMass());
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
    if (!Usable(local, "centre of mass")) return;
    customCom_ = true;
    com_ = local;
    // Bullet takes the body's origin as its centre of mass, so a new centre shifts every shape
    // relative to it and the body is rebuilt.
    if (world_) world_->RebuildBody(*this);
}

void RigidBody::ResetCenterOfMass() {
    customCom_ = false;
    if (world_) world_->RebuildBody(*this);
}

Vec3 RigidBody::WorldCenterOfMass() const { return transform().Position() + transform().Rotation() * com_; }

// Force and Acceleration only add to the accumulators. The other two act at once through
// SetVelocity, which also wakes the body: an impulse of 10 on mass 5 adds a speed of 2.
void RigidBody::AddForce(const Vec3& f, ForceMode mode) {
    if (kinematic_ || !Usable(f, "force")) return;
    switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: acceleration_ += f; break;
    case ForceMode::Impulse: SetVelocity(Velocity() + f / mass_); break;
    case ForceMode::VelocityChange: SetVelocity(Velocity() + f); break;
    }
}

void RigidBody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(transform().Rotation() * f, mode); }

void RigidBody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (kinematic_ || !Usable(f, "force") || !Usable(p, "force position")) return;
    // Mass-free modes push as if the body weighed its mass: the same point, scaled.
    Vec3 force = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? f * mass_ : f;
    // An off-centre push also turns the body, by the arm from the centre of mass crossed with the
    // force. A VelocityChange was scaled by mass above, and the impulse below divides by it again,
    // so the linear change equals f.
    Vec3 torque = glm::cross(p - WorldCenterOfMass(), force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        force_ += force;
        torque_ += torque;
        return;
    }
    AddForce(force, ForceMode::Impulse);
    AddTorque(torque, ForceMode::Impulse);
}

void RigidBody::AddTorque(const Vec3& t, ForceMode mode) {
    if (kinematic_ || !Usable(t, "torque")) return;
    switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: angularAcceleration_ += t; break;
    case ForceMode::Impulse:
        // Turning an angular impulse into a velocity needs the inverse inertia in world axes,
        // which only the Bullet body has; without one the impulse has no effect.
        if (body_) SetAngularVelocity(AngularVelocity() + ToGlm(body_->getInvInertiaTensorWorld() * ToBt(t)));
        break;
    case ForceMode::VelocityChange: SetAngularVelocity(AngularVelocity() + t); break;
    }
}

void RigidBody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(transform().Rotation() * t, mode); }

// Gives how far the frame's time lies past the last fixed step, as a share of a step: time 1.03,
// fixed time 1.02 and step 0.02 give 0.5. Without an engine or a positive step it is 1, the latest
// pose. The clamp prevents extrapolation.
float RigidBody::RenderAlpha() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return 1.0f;
    const Engine::Clock& k = engine->GetClock();
    if (!(k.fixedDeltaTime > 0.0f)) return 1.0f;
    return Mathf::Clamp01(static_cast<float>((k.time - k.fixedTime) / k.fixedDeltaTime));
}

Vec3 RigidBody::InterpolatedPosition() const {
    if (!interpolate_ || !world_) return transform().Position();
    return glm::mix(previousPosition_, currentPosition_, RenderAlpha());
}

Quat RigidBody::InterpolatedRotation() const {
    if (!interpolate_ || !world_) return transform().Rotation();
    return NLerp(previousRotation_, currentRotation_, RenderAlpha());
}

const RigidBody* RigidBody::InterpolatingBodyOn(const GameObject& object) {
    const RigidBody* b = object.GetComponent<RigidBody>();
    return b && b->interpolate_ && b->world_ ? b : nullptr;
}

// Gives the world-space move from the latest pose to the drawn one. If the latest x is 10 and the
// drawn x 9.5, it shifts by -0.5. Scale is left out because the matrix it is applied to already
// has it.
Mat4 RigidBody::DrawnOffset() const {
    const Transform& bt = transform();
    Mat4 latest = glm::translate(Mat4(1.0f), bt.Position()) * glm::mat4_cast(bt.Rotation());
    Mat4 shown = glm::translate(Mat4(1.0f), InterpolatedPosition()) * glm::mat4_cast(InterpolatedRotation());
    return shown * glm::inverse(latest);
}

// The nearest object up the hierarchy with an interpolating body decides, starting with t's own.
// Its offset is applied on the left, in world space, so children move rigidly with the drawn body.
Mat4 RigidBody::RenderMatrix(const Transform& t) {
    for (const Transform* p = &t; p; p = p->Parent())
        if (const RigidBody* b = InterpolatingBodyOn(p->gameObject())) return b->DrawnOffset() * t.LocalToWorldMatrix();
    return t.LocalToWorldMatrix();
}

} // namespace engine
