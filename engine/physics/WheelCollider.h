#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WheelFrictionCurve.h"

class btCollisionObject;

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;

// Suspension spring: force per metre of compression, damping per m/s, and the rest position
// along the travel (1: fully extended, 0: fully compressed) where the spring carries the
// wheel's share of the body's weight.
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

struct WheelHit {
    Vec3 point{0.0f};       // bottom of the wheel, below its centre along the suspension axis
    Vec3 normal{0.0f};      // ground normal
    Vec3 forwardDir{0.0f};  // rolling direction on the ground
    Vec3 sidewaysDir{0.0f}; // to the wheel's right on the ground
    float force = 0.0f;     // suspension force, newtons (the wheel's load)
    // Slip ratio: (wheel rim speed − ground speed) / ground speed, the speed taken as at least
    // 1 m/s; positive while the tyre drives the car forward (wheelspin), −1 for a locked wheel
    // sliding forward.
    float forwardSlip = 0.0f;
    // Slip angle in radians, atan(sideways speed / forward speed): positive while the tyre slides
    // to its right.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr; // the ground
};

// A wheel of the body above it (the nearest RigidBody on this object or a parent), hanging from
// this object's position (plus center) along the object's down axis. The object's +Z is the
// rolling direction before steering; the wheel steers about the object's up axis. The object's
// scale along Y scales the radius and the suspension distance.
//
// Each fixed step the wheel finds the ground with a sphere cast of its radius over its
// suspension travel (a sphere rides over kerb edges that a ray would catch), or a ray; the physics world
// then sub-steps the wheel and its body together against the ground plane found. The spring and
// damper carry the wheel's share of the body's weight (SprungMass) at the target position. The
// tyre forces follow the forward and sideways friction curves at the slip, times the load and
// the ground material table's stiffnesses (PhysicsWorld::GroundMaterials); slip in one direction
// takes grip from the other. A tyre never pushes harder than what stops its slip within the
// sub-step, and below walking pace it may hold fully, so a braked car at rest stays put. Motor
// torque spins the wheel, brake torque holds it. Fields are read every step: change them at
// any time.
class WheelCollider : public Component {
public:
    // Settings, with the usual game-engine defaults.
    Vec3 center{0.0f};       // mount point in the object's local space
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    // Where suspension and tyre forces act, measured up the suspension axis from the bottom of
    // the wheel at rest; raising it toward the centre of mass makes the body roll less.
    float forceAppPointDistance = 0.0f;
    float mass = 20.0f;              // wheel mass (kg); its inertia is that of a disc
    float wheelDampingRate = 0.25f;  // spin damping, N·m per rad/s
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    // Find the ground with a ray down the wheel's middle instead of the sphere: a fraction of the
    // cost, for cars that keep to the lanes and need not ride kerbs smoothly.
    bool groundRay = false;

    // Inputs. Torques in N·m, angles in degrees. Steering turns the wheel about its up axis
    // (positive: to the right); camber tilts the drawn wheel, top toward the body's centre line
    // for a positive angle.
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    float camberAngle = 0.0f;

    RigidBody* AttachedRigidbody() const { return s_.body; }
    // The ground the last step found, while the body stands where that step left it (or where
    // the world's re-centring moved it since): a body put elsewhere by hand has none until the
    // next step looks again.
    bool IsGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;
    // Spin in revolutions per minute; positive rolling forward.
    float Rpm() const;
    // Stops the wheel's spin at once (a car put down somewhere at rest).
    void StopSpin();
    // Pose for the drawn wheel: its centre on the suspension, turned by steer, camber and spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // The part of the body's mass resting on this wheel.
    float SprungMass() const { return s_.sprungMass; }
    // Where the wheel sits on its travel: 1 fully extended (also in the air), 0 fully compressed.
    float SuspensionTravel() const;
    // Compression from full extension, metres.
    float SuspensionCompression() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnOriginShift(const Vec3& move) override;

private:
    friend class PhysicsWorld;

    struct Contact; // one sub-step's contact, local to the solver

    // Once per fixed step for every wheel of a body (at its pose before the step): mount geometry
    // and the ground cast. dt is the fixed step.
    static void PrepareSteps(RigidBody& body, float dt);
    // One sub-step for every wheel of a body.
    static void SubStep(RigidBody& body, float h, bool applyForces);
    // After the step: where the wheel sits at the body's final pose.
    void FinishStep();
    // Distance of the wheel centre below the mount at the body's current pose, along the
    // suspension axis; false when the ground is out of reach.
    bool Extension(float& extension) const;
    // Shares of a body's mass resting on each of its wheels.
    static void ComputeSprungMasses(RigidBody& body);

    // State kept by the world while the wheel is in it; a copied wheel starts afresh.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }

        PhysicsWorld* world = nullptr;
        RigidBody* body = nullptr;
        int index = -1;
        // Per fixed step, in the body's centre-of-mass frame.
        Vec3 mount{0.0f}, up{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
        float radius = 0.5f, suspension = 0.3f; // scaled
        // The ground found by the cast: a point and normal in the ground's own frame.
        bool hasGround = false;
        const btCollisionObject* groundObject = nullptr;
        Collider* groundCollider = nullptr;
        Vec3 groundPoint{0.0f}, groundNormal{0.0f, 1.0f, 0.0f};
        float groundForward = 1.0f, groundSideways = 1.0f; // ground material stiffnesses
        float sprungMass = 0.0f;
        // Results.
        bool grounded = false;
        float omega = 0.0f;     // spin, rad/s
        float forwardImpulse = 0.0f; // last sub-step's, to start the next one's solve from
        float spinAngle = 0.0f; // degrees, for drawing
        float extension = 0.3f; // wheel centre below the mount, metres
        WheelHit hit;
        // The body's transform when the last step left it, which the hit belongs to.
        Vec3 stepPosition{0.0f};
        Quat stepRotation{1, 0, 0, 0};
    };
    State s_;
};

} // namespace engine
