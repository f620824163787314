#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GroundSweep.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kMinSlipSpeed = 1.0f;  // m/s; slips are measured against at least this speed
constexpr float kStickSpeed = 0.5f;    // m/s; below it the tyre may hold the car still
constexpr float kMaxSpin = 3000.0f;    // rad/s
constexpr float kMaxTorque = 1e15f;    // N·m; anything larger is taken as this
constexpr float kMinGroundCosine = 0.1f; // steeper ground than this is a wall, not a road
constexpr int kIterations = 2;         // tyre solver passes per sub-step
constexpr size_t kMaxWheels = 16;      // per body
// A body moved further than this (metres), or turned by more than about half a degree (the
// cosine of half the angle), since the last step was put there by hand.
constexpr float kPutAway = 0.01f;
constexpr float kPutTurned = 0.99999f;

float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }

// Grip of one direction when the other direction slips too: the friction curve at the combined
// slip, shared out by each direction's part of it (slips measured in extremum units).
float CombinedGrip(const WheelFrictionCurve& curve, float slip, float otherUnits) {
    float units = slip / std::max(curve.extremumSlip, 1e-4f);
    float combined = std::sqrt(units * units + otherUnits * otherUnits);
    if (combined < 1e-6f) return 0.0f;
    return curve.Evaluate(combined * std::max(curve.extremumSlip, 1e-4f)) * (units / combined);
}

// The tyre impulse j between 0 and the impulse that stops the slip at which j equals what the
// friction curve gives at the slip left after j: the root of g(j) = j − grip(j), where g(stop) =
// stop. Illinois method from a guess (the last solution), to a residual below tolerance.
template <class G> float SolveTyreImpulse(float stop, float guess, float tolerance, G g) {
    float a = 0.0f, b = stop, fa = 0.0f, fb = stop;
    auto inside = [&](float j) { return (j > 0.0f) == (stop > 0.0f) && std::fabs(j) < std::fabs(stop); };
    if (inside(guess)) {
        float fg = g(guess);
        if (std::fabs(fg) <= tolerance) return guess;
        if ((fg > 0.0f) == (stop > 0.0f)) {
            b = guess;
            fb = fg;
        } else {
            a = guess;
            fa = fg;
        }
    }
    if (a == 0.0f) {
        fa = g(0.0f);
        if (std::fabs(fa) <= tolerance) return 0.0f;
        if ((fa > 0.0f) == (stop > 0.0f)) return 0.0f; // no grip to give: nothing to solve
    }
    int side = 0;
    float c = b;
    for (int i = 0; i < 20; ++i) {
        c = (a * fb - b * fa) / (fb - fa);
        float fc = g(c);
        if (std::fabs(fc) <= tolerance) break;
        if ((fc > 0.0f) == (fb > 0.0f)) {
            b = c;
            fb = fc;
            if (side == -1) fa *= 0.5f;
            side = -1;
        } else {
            a = c;
            fa = fc;
            if (side == 1) fb *= 0.5f;
            side = 1;
        }
    }
    return c;
}

btRigidBody* MovingBody(const btCollisionObject* o) {
    btRigidBody* b = const_cast<btRigidBody*>(btRigidBody::upcast(o));
    return b && !b->isStaticObject() ? b : nullptr;
}

} // namespace

// One wheel's contact during a sub-step.
struct WheelCollider::Contact {
    WheelCollider* wheel;
    btRigidBody* ground;   // a dynamic ground body that takes the reactions, or null
    btVector3 point;       // where the tyre forces act
    btVector3 forward, side;
    float radius;
    float loadForward, loadSide; // suspension impulse this sub-step, times the ground's stiffness
    float kForward, kSide; // inverse effective masses at the point
    float invSlipSpeed;    // slips are measured against at least kMinSlipSpeed
    float stick;           // 1 at rest: the tyre may hold the car still
    float sideSlip;        // slip angle before the solve
    float sideUnits;       // the same in units of the sideways extremum slip
    float jForward = 0.0f, jSide = 0.0f; // tyre impulses so far
    float invInertia, momentum, brake;   // wheel spin: momentum with the motor's push, brake impulse
    float omega;
};

void WheelCollider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (s_.world) s_.world->RemoveWheel(*this);
}

void WheelCollider::OnTransformParentChanged() {
    if (!s_.world || s_.world->FindBody(gameObject()) == s_.body) return;
    s_.world->DetachWheel(*this);
    s_.world->AttachWheel(*this);
}

bool WheelCollider::IsGrounded() const {
    if (!s_.grounded || !s_.body) return false;
    const Transform& t = s_.body->transform();
    return glm::distance(t.Position(), s_.stepPosition) <= kPutAway &&
           std::fabs(glm::dot(t.Rotation(), s_.stepRotation)) >= kPutTurned;
}

void WheelCollider::OnOriginShift(const Vec3& move) {
    s_.hit.point += move;
    s_.stepPosition += move;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!IsGrounded()) return false;
    hit = s_.hit;
    return true;
}

float WheelCollider::Rpm() const { return s_.omega * 30.0f / std::numbers::pi_v<float>; }

void WheelCollider::StopSpin() {
    s_.omega = 0.0f;
    s_.forwardImpulse = 0.0f;
}

float WheelCollider::SuspensionTravel() const {
    return s_.suspension > 0.0f ? Mathf::Clamp01(s_.extension / s_.suspension) : 1.0f;
}

float WheelCollider::SuspensionCompression() const { return std::max(s_.suspension - s_.extension, 0.0f); }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    float extension = s_.body ? s_.extension : std::fabs(suspensionDistance * t.LossyScale().y);
    position = t.TransformPoint(center) - t.Up() * extension;
    // Camber leans the top toward the body's centre line, whichever side the wheel is on.
    float side = s_.body ? Mathf::Sign((s_.mount + s_.body->com_).x) : 1.0f;
    rotation = t.Rotation() * AngleAxis(Finite(steerAngle), kUp) * AngleAxis(side * Finite(camberAngle), kForward) *
               AngleAxis(s_.spinAngle, kRight);
}

void WheelCollider::ComputeSprungMasses(RigidBody& body) {
    // The loads that balance the body's weight about its centre of mass, spread as evenly as
    // the wheel layout allows (least-squares), never negative.
    const auto& wheels = body.wheels_;
    double m[3][3] = {}, total = body.mass_;
    for (WheelCollider* w : wheels) {
        double x = w->s_.mount.x, z = w->s_.mount.z;
        double row[3] = {1.0, x, z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
    }
    double trace = m[0][0] + m[1][1] + m[2][2];
    for (int i = 0; i < 3; ++i) m[i][i] += 1e-6 * trace + 1e-9; // a row of wheels leaves one axis free
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // λ = M⁻¹ (total, 0, 0): only the first column of the inverse.
    double l0 = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det * total;
    double l1 = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det * total;
    double l2 = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det * total;
    double sum = 0.0;
    for (WheelCollider* w : wheels) {
        double share = std::max(0.0, l0 + l1 * w->s_.mount.x + l2 * w->s_.mount.z);
        if (!std::isfinite(share)) share = 0.0;
        w->s_.sprungMass = static_cast<float>(share);
        sum += share;
    }
    for (WheelCollider* w : wheels)
        w->s_.sprungMass = sum > 0.0 ? static_cast<float>(w->s_.sprungMass * total / sum)
                                     : static_cast<float>(total / static_cast<double>(wheels.size()));
}

void WheelCollider::PrepareSteps(RigidBody& body, float dt) {
    btRigidBody& rb = *body.body_;
    const btTransform& xf = rb.getWorldTransform();
    struct Cast {
        btVector3 from, to, up;
    };
    thread_local std::vector<Cast> casts;
    casts.clear();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (WheelCollider* w : body.wheels_) {
        State& s = w->s_;
        Mat4 rel = PhysicsWorld::RelativeToBody(w->transform(), body);
        s.mount = Vec3(rel * Vec4(w->center, 1.0f)) - body.com_;
        s.up = SafeNormalize(Vec3(rel[1]));
        Vec3 forward = SafeNormalize(Vec3(rel[2]));
        s.forward = AngleAxis(Finite(w->steerAngle), s.up) * forward;
        float scale = std::fabs(w->transform().LossyScale().y);
        s.radius = std::max(Finite(w->radius) * scale, 0.01f);
        s.suspension = std::max(Finite(w->suspensionDistance) * scale, 0.0f);

        // The ground: a sphere of the wheel's size swept down the suspension travel, from one
        // radius above the mount to below full extension by what the body may fall during the
        // step; a ray covers the same from the sphere's top to its bottom.
        btVector3 mount = xf * ToBt(s.mount);
        btVector3 up = xf.getBasis() * ToBt(s.up);
        float falling = std::max(0.0f, -rb.getVelocityInLocalPoint(mount - xf.getOrigin()).dot(up)) * dt;
        Cast c{mount + up * s.radius, mount - up * (s.suspension + 0.05f + falling), up};
        if (w->groundRay) c.to -= up * s.radius;
        const float reach = w->groundRay ? 0.0f : s.radius;
        const btVector3 r(reach, reach, reach);
        lo.setMin(c.from - r);
        lo.setMin(c.to - r);
        hi.setMax(c.from + r);
        hi.setMax(c.to + r);
        casts.push_back(c);
    }
    // One broadphase query for all the wheels of the body.
    const GroundCandidates& candidates = FindGroundCandidates(body.world_->bt_->world, lo, hi, body.id_);
    for (size_t i = 0; i < casts.size(); ++i) {
        WheelCollider& w = *body.wheels_[i];
        State& s = w.s_;
        const Cast& c = casts[i];
        GroundSweepHit hit;
        s.hasGround = w.groundRay ? RayGround(candidates, c.from, c.to, c.up, kMinGroundCosine, hit)
                                  : SweepGround(candidates, s.radius, c.from, c.to, c.up, kMinGroundCosine, hit);
        if (!s.hasGround) {
            s.groundObject = nullptr;
            s.groundCollider = nullptr;
            continue;
        }
        // Kept in the ground's own frame, so that a moving ground carries the contact along.
        s.groundObject = hit.object;
        s.groundCollider = ColliderOf(hit.object, hit.childIndex);
        const btTransform inverse = hit.object->getWorldTransform().inverse();
        s.groundPoint = ToGlm(inverse * hit.point);
        s.groundNormal = ToGlm(inverse.getBasis() * hit.normal);
        body.world_->GroundStiffness(s.groundCollider, s.groundForward, s.groundSideways);
    }
}

bool WheelCollider::Extension(float& extension) const {
    if (!s_.hasGround) return false;
    const btTransform& xf = s_.body->body_->getWorldTransform();
    const btTransform& gx = s_.groundObject->getWorldTransform();
    btVector3 mount = xf * ToBt(s_.mount);
    btVector3 up = xf.getBasis() * ToBt(s_.up);
    btVector3 point = gx * ToBt(s_.groundPoint);
    btVector3 normal = gx.getBasis() * ToBt(s_.groundNormal);
    float cosine = up.dot(normal);
    if (cosine < kMinGroundCosine) return false;
    // The wheel centre sits one radius off the ground plane.
    extension = ((mount - point).dot(normal) - s_.radius) / cosine;
    return extension <= s_.suspension;
}

void WheelCollider::FinishStep() {
    if (s_.body) {
        s_.stepPosition = s_.body->writtenPosition_;
        s_.stepRotation = s_.body->writtenRotation_;
    }
    float extension;
    bool grounded = s_.body && s_.body->body_ && Extension(extension);
    s_.extension = grounded ? std::max(extension, 0.0f) : s_.suspension;
    if (!grounded) {
        s_.grounded = false;
        return;
    }
    const btTransform& xf = s_.body->body_->getWorldTransform();
    Vec3 mount = ToGlm(xf * ToBt(s_.mount));
    Vec3 up = ToGlm(xf.getBasis() * ToBt(s_.up));
    s_.hit.point = mount - up * (s_.extension + s_.radius);
}

void WheelCollider::SubStep(RigidBody& body, float h, bool applyForces) {
    btRigidBody& rb = *body.body_;
    std::array<Contact, kMaxWheels> contacts;
    size_t count = 0;
    const float g = glm::length(body.world_->Gravity());

    for (WheelCollider* w : body.wheels_) {
        State& s = w->s_;
        float r = s.radius;
        float inertia = std::max(0.5f * std::max(Finite(w->mass), 0.1f) * r * r, 1e-3f);
        float motor = std::clamp(Finite(w->motorTorque), -kMaxTorque, kMaxTorque);
        float brake = std::clamp(Finite(w->brakeTorque), 0.0f, kMaxTorque) * h;
        float omega = s.omega / (1.0f + std::max(Finite(w->wheelDampingRate), 0.0f) * h / inertia);
        float momentum = std::clamp(inertia * omega + motor * h, -(inertia * kMaxSpin + brake), inertia * kMaxSpin + brake);

        float extension;
        s.grounded = w->Extension(extension);
        if (!s.grounded) {
            // In the air the brake and the motor alone turn the wheel.
            omega = std::fabs(momentum) <= brake ? 0.0f : (momentum - std::copysign(brake, momentum)) / inertia;
            s.omega = std::clamp(omega, -kMaxSpin, kMaxSpin);
            s.spinAngle = std::fmod(s.spinAngle + s.omega * h * Mathf::Rad2Deg, 360.0f);
            s.extension = s.suspension;
            continue;
        }

        const btTransform& xf = rb.getWorldTransform();
        const btTransform& gx = s.groundObject->getWorldTransform();
        btVector3 com = xf.getOrigin();
        btVector3 mount = xf * ToBt(s.mount);
        btVector3 up = xf.getBasis() * ToBt(s.up);
        btVector3 normal = gx.getBasis() * ToBt(s.groundNormal);
        float cosine = up.dot(normal);
        btRigidBody* ground = MovingBody(s.groundObject);
        auto groundVelocity = [&](const btVector3& p) {
            return ground ? ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        };
        auto relativeVelocity = [&](const btVector3& p) {
            return rb.getVelocityInLocalPoint(p - com) - groundVelocity(p);
        };
        auto push = [&](const btVector3& impulse, const btVector3& p) {
            rb.applyImpulse(impulse, p - com);
            if (ground && !ground->isKinematicObject()) {
                ground->applyImpulse(-impulse, p - ground->getCenterOfMassPosition());
                ground->activate();
            }
        };
        auto denominator = [&](const btVector3& p, const btVector3& d) {
            float k = rb.computeImpulseDenominator(p, d);
            if (ground && !ground->isKinematicObject()) k += ground->computeImpulseDenominator(p, d);
            return k;
        };

        s.extension = std::clamp(extension, 0.0f, s.suspension);
        float target = Mathf::Clamp01(Finite(w->suspensionSpring.targetPosition, 0.5f));
        btVector3 point = mount - up * (target * s.suspension + r - Finite(w->forceAppPointDistance));

        // Suspension: the spring carries the wheel's share of the weight at the target position.
        float compression = s.suspension - s.extension;
        float compressionSpeed = -relativeVelocity(mount).dot(normal) / cosine;
        float spring = std::max(Finite(w->suspensionSpring.spring), 0.0f);
        // The damper may at most stop the compression within the sub-step, however stiff it is.
        float damping = std::max(Finite(w->suspensionSpring.damper), 0.0f) * compressionSpeed;
        float stopDamping = std::fabs(compressionSpeed) / (denominator(mount, up) * h);
        float force = s.sprungMass * g + spring * (compression - (1.0f - target) * s.suspension) +
                      std::clamp(damping, -stopDamping, stopDamping);
        force = std::max(Finite(force), 0.0f);
        if (applyForces) {
            push(up * (force * h), point);
            if (extension < 0.0f) {
                // Bottomed out: the mount may not sink further into the ground.
                float closing = relativeVelocity(mount).dot(normal);
                if (closing < 0.0f) push(normal * (-closing / denominator(mount, normal)), mount);
            }
        }

        btVector3 wheelForward = xf.getBasis() * ToBt(s.forward);
        btVector3 forward = wheelForward - normal * wheelForward.dot(normal);
        if (forward.length2() < 1e-8f) forward = normal.cross(xf.getBasis() * btVector3(1, 0, 0)).cross(normal);
        forward.normalize();
        btVector3 side = normal.cross(forward);
        btVector3 v = relativeVelocity(point);
        float vf = v.dot(forward), vs = v.dot(side);
        float slipSpeed = std::max(std::fabs(vf), kMinSlipSpeed);
        float forwardSlip = (omega * r - vf) / slipSpeed;
        float sideSlip = std::atan(vs / slipSpeed);

        s.hit.normal = ToGlm(normal);
        s.hit.forwardDir = ToGlm(forward);
        s.hit.sidewaysDir = ToGlm(side);
        s.hit.force = force;
        s.hit.forwardSlip = forwardSlip;
        s.hit.sidewaysSlip = sideSlip;
        s.hit.collider = s.groundCollider;
        s.hit.point = ToGlm(mount - up * (s.extension + r));

        if (!applyForces || count == kMaxWheels) {
            s.omega = std::clamp(vf / r, -kMaxSpin, kMaxSpin); // a carried body's wheels just roll
            s.spinAngle = std::fmod(s.spinAngle + s.omega * h * Mathf::Rad2Deg, 360.0f);
            continue;
        }
        Contact& c = contacts[count++];
        c.wheel = w;
        c.ground = ground && !ground->isKinematicObject() ? ground : nullptr;
        c.point = point;
        c.forward = forward;
        c.side = side;
        c.radius = r;
        c.loadForward = force * h * s.groundForward;
        c.loadSide = force * h * s.groundSideways;
        c.kForward = denominator(point, forward);
        c.kSide = denominator(point, side);
        c.invSlipSpeed = 1.0f / slipSpeed;
        c.stick = Mathf::Clamp01(1.0f - std::sqrt(vf * vf + vs * vs) / kStickSpeed);
        c.sideSlip = sideSlip;
        c.sideUnits = sideSlip / std::max(w->sidewaysFriction.extremumSlip, 1e-4f);
        c.invInertia = 1.0f / inertia;
        c.momentum = momentum;
        c.brake = brake;
        c.omega = omega;
    }

    // Tyre impulses, a few passes over the wheels so that they settle together. Each pass solves
    // a wheel afresh from the body's motion without that wheel's own impulse.
    const btVector3 com = rb.getCenterOfMassPosition();
    for (int pass = 0; pass < kIterations; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            Contact& c = contacts[i];
            const WheelCollider& w = *c.wheel;
            const btVector3 arm = c.point - com;
            const btVector3 groundArm = c.ground ? c.point - c.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);
            auto velocity = [&] {
                btVector3 v = rb.getVelocityInLocalPoint(arm);
                return c.ground ? v - c.ground->getVelocityInLocalPoint(groundArm) : v;
            };
            auto push = [&](const btVector3& impulse) {
                rb.applyImpulse(impulse, arm);
                if (c.ground) c.ground->applyImpulse(-impulse, groundArm);
            };

            // Along the rolling direction, together with the wheel's spin and its brake.
            const float r = c.radius;
            const float vf = velocity().dot(c.forward) - c.jForward * c.kForward;
            auto spinAfter = [&](float j) {
                float L = c.momentum - j * r;
                return std::fabs(L) <= c.brake ? 0.0f : (L - std::copysign(c.brake, L)) * c.invInertia;
            };
            auto slipAfter = [&](float j) { return spinAfter(j) * r - (vf + j * c.kForward); };
            // The impulse that leaves the wheel rolling without slip, the brake holding or slipping.
            float stop = -vf / c.kForward;
            float rest = c.momentum - stop * r;
            if (std::fabs(rest) > c.brake)
                stop = ((c.momentum - std::copysign(c.brake, rest)) * r * c.invInertia - vf) /
                       (r * r * c.invInertia + c.kForward);
            float jForward = stop;
            if (std::fabs(stop) > c.stick * c.loadForward * w.forwardFriction.Peak()) {
                const float guess = pass == 0 ? w.s_.forwardImpulse : c.jForward;
                const float tolerance = 1e-3f * c.loadForward * w.forwardFriction.Peak() + 1e-9f;
                jForward = SolveTyreImpulse(stop, guess, tolerance, [&](float j) {
                    return j - c.loadForward * CombinedGrip(w.forwardFriction, slipAfter(j) * c.invSlipSpeed, c.sideUnits);
                });
            }
            push(c.forward * (jForward - c.jForward));
            c.jForward = jForward;
            c.omega = spinAfter(jForward);
            const float forwardUnits = slipAfter(jForward) * c.invSlipSpeed / std::max(w.forwardFriction.extremumSlip, 1e-4f);

            // Across: what stops the sliding, up to the grip at the slip angle.
            const float vs = velocity().dot(c.side) - c.jSide * c.kSide;
            const float limit = c.loadSide * std::max(c.stick * w.sidewaysFriction.Peak(),
                                                      std::fabs(CombinedGrip(w.sidewaysFriction, c.sideSlip, forwardUnits)));
            const float jSide = std::clamp(-vs / c.kSide, -limit, limit);
            push(c.side * (jSide - c.jSide));
            c.jSide = jSide;
        }
    }

    for (size_t i = 0; i < count; ++i) {
        State& s = contacts[i].wheel->s_;
        s.omega = std::clamp(Finite(contacts[i].omega), -kMaxSpin, kMaxSpin);
        s.spinAngle = std::fmod(s.spinAngle + s.omega * h * Mathf::Rad2Deg, 360.0f);
        s.forwardImpulse = contacts[i].jForward;
        if (contacts[i].ground) contacts[i].ground->activate();
    }
}

} // namespace engine
