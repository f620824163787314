#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class WheelCollider;
} // namespace engine

// Couples the suspension of a left and a right wheel so the body rolls less in corners: each
// physics step it pushes the more compressed side up and the other down, by AntiRoll per unit of
// travel difference. A wheel in the air counts as fully extended.
class AntiRollBar : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> WheelL;
    engine::Ref<engine::WheelCollider> WheelR;
    engine::Ref<engine::RigidBody> carRigidBody;
    float AntiRoll = 5000.0f;

    // Where a wheel sits on its travel: 1 fully extended (or in the air, or without travel), 0 fully
    // compressed.
    static float Travel(const engine::WheelCollider& wheel);

    void Start() override;
    void FixedUpdate() override;
};
