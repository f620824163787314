#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cfloat>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
class Transform;
class WheelCollider;

enum class ForceMode {
    Force,          // continuous, in newtons: Δv = F / m · dt
    Acceleration,   // continuous, ignoring mass: Δv = a · dt
    Impulse,        // at once, in newton-seconds: Δv = J / m
    VelocityChange, // at once, ignoring mass: Δv = v
};

// A simulated body: the solid colliders on its object and below it form its shape, and the
// physics world writes its pose into the object's transform after every fixed step. Moving the
// transform by hand teleports the body (velocity kept). A kinematic body is not simulated: it
// follows its transform and pushes dynamic bodies out of its way (unless it was put more than
// 5 m away or turned more than 90 degrees within one step: then it simply jumps there).
//
// Continuous forces (Force, Acceleration) added at any time act over the next fixed step and are
// then cleared; Impulse and VelocityChange change the velocity at once. Drag damps the velocity
// each fixed step as v <- v / (1 + drag · dt) (angular drag likewise). Spin is capped at 50 rad/s.
// Needs a PhysicsWorld system in the running engine when it is enabled.
class RigidBody : public Component {
public:
    // A sleep threshold that keeps the body awake for good.
    static constexpr float kNeverSleep = FLT_MAX;

    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag > 0.0f ? drag : 0.0f; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag > 0.0f ? drag : 0.0f; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // Switching keeps the pose; it also stops the body (a kinematic body has no velocity of its
    // own, and it starts from rest when it becomes dynamic again).
    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);

    // World velocity of the centre of mass (m/s) and angular velocity (rad/s, world axes); a
    // kinematic body reports how its transform moved it over the last step.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    // Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Centre of mass in the object's frame (its position and rotation; its scale is not applied).
    // By default the volume-weighted centre of the body's colliders; setting it fixes it until
    // ResetCenterOfMass.
    Vec3 CenterOfMass() const { return com_; }
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Torque about world axes; Acceleration and VelocityChange ignore the inertia.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // Mass-normalised kinetic energy (½v², m²/s²) below which a body at rest may fall asleep
    // after a while. kNeverSleep keeps it awake. A sleeping body costs nothing until something
    // touches it, a force or velocity is given to it, or one of its wheels gets motor torque.
    float SleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);
    // Keeps the body awake over its own sleep threshold, which stays as it was for when the
    // reason goes (the floating origin's far bodies).
    bool KeptAwake() const { return keptAwake_; }
    void SetKeptAwake(bool awake);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Rendering between fixed steps: with interpolation on, the renderer shows the pose blended
    // from the previous step to the latest one by the time since the latest step. The transform
    // itself always holds the latest step's pose.
    bool Interpolate() const { return interpolate_; }
    void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }
    Vec3 InterpolatedPosition() const;
    Quat InterpolatedRotation() const;
    // World matrix to draw a transform with: the transform's own matrix, moved along with the
    // interpolated pose of the nearest interpolating body above it (if any).
    static Mat4 RenderMatrix(const Transform& transform);
    // Its pieces, for a renderer that keeps what it found between frames: the object's body when
    // it interpolates (else null), and what moves the body's latest pose to its drawn one
    // (RenderMatrix(t) is the nearest such body's DrawnOffset() times t's world matrix).
    static const RigidBody* InterpolatingBodyOn(const GameObject& object);
    Mat4 DrawnOffset() const;

    // The solid colliders that make up the body's shape, while it is in the world.
    const std::vector<Collider*>& Colliders() const { return parts_; }

    void OnEnable() override;
    void OnDisable() override;
    // The world was re-centred: the body in the physics world and its last poses move along.
    void OnOriginShift(const Vec3& move) override;

private:
    friend class PhysicsWorld;
    friend class WheelCollider;

    void ApplyKinematicFlags();
    void ApplySleepThreshold();
    // Interpolation blend factor from the engine clock.
    static float RenderAlpha();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool interpolate_ = false;
    bool customCom_ = false;
    float sleepThreshold_ = 0.005f;
    bool keptAwake_ = false;
    Vec3 com_{0.0f};

    // Motion kept while the body is not in the world, and forces waiting for the next step.
    Vec3 velocity_{0.0f}, angularVelocity_{0.0f};
    Vec3 force_{0.0f}, acceleration_{0.0f}, torque_{0.0f}, angularAcceleration_{0.0f};

    // State kept by the world while the body is in it.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> parts_;    // solid colliders moving with the body
    std::vector<Collider*> triggers_; // trigger colliders moving with the body
    std::vector<WheelCollider*> wheels_;
    bool shapeDirty_ = true;
    Vec3 writtenPosition_{0.0f};      // transform pose after the world last wrote or read it
    Quat writtenRotation_{1, 0, 0, 0};
    Vec3 previousPosition_{0.0f}, currentPosition_{0.0f}; // poses of the last two steps
    Quat previousRotation_{1, 0, 0, 0}, currentRotation_{1, 0, 0, 0};
    Vec3 preStepVelocity_{0.0f};      // before the last sub-step (contact reports)
    int id_ = 0;                      // registration number, also on its Bullet objects
    int index_ = -1;                  // slot in the world's body list
    bool warnedNonFinite_ = false;
};

} // namespace engine
