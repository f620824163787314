#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ParticleSystem;
class WheelCollider;

// Smoke from a sliding tyre. It sits on a child of the WheelCollider and drives the first
// ParticleSystem below it (its emitter): each fixed step the emitter is put at the tyre's contact
// with the ground and emits in proportion to how far the slip goes beyond startSlip, up to
// maxRate at fullSlip. The slip is the larger of the slip angle (radians) and half the slip ratio.
// The smoke's colour is the emitter's startColor.
class TyreSmoke : public Component {
public:
    float startSlip = 0.25f;
    float fullSlip = 0.7f;
    float maxRate = 45.0f; // particles per second
    float minSpeed = 2.0f; // m/s of the car

    ParticleSystem* Emitter() const { return emitter_.get(); }

    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<WheelCollider> wheel_;
    Ref<ParticleSystem> emitter_;
};

} // namespace engine
