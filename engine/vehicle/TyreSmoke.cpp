/*
 * Turns the slip at a wheel's ground contact into an emission rate each fixed step, using the
 * wheel and emitter that Awake looks up; without a wheel the rate stays zero.
 */
#include "engine/vehicle/TyreSmoke.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TyreSmoke::Awake() {
    Transform* parent = transform().Parent();
    wheel_ = parent ? parent->gameObject().GetComponent<WheelCollider>() : nullptr;
    emitter_ = GetComponentInChildren<ParticleSystem>(true);
    if (emitter_) emitter_->emissionRate = 0.0f;
}

void TyreSmoke::FixedUpdate() {
    if (!emitter_) return;
    WheelHit hit;
    float rate = 0.0f;
    if (wheel_ && wheel_->GetGroundHit(hit)) {
        RigidBody* body = wheel_->AttachedRigidbody();
        // With the default settings a slip of 0.475 lies halfway from 0.25 to 0.7, giving 22.5
        // particles per second.
        float slip = std::max(std::fabs(hit.sidewaysSlip), 0.5f * std::fabs(hit.forwardSlip));
        if (body && glm::length(body->Velocity()) > minSpeed && slip > startSlip)
            rate = maxRate * Mathf::InverseLerp(startSlip, fullSlip, slip);
        emitter_->transform().SetPosition(hit.point + hit.normal * 0.15f);
    }
    emitter_->emissionRate = rate;
}

} // namespace engine
