#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class RigidBody;
}

// The sea's water, on the object of its trigger volumes: each physics step every body that was
// inside during the last one loses linearDrag of its speed and angularDrag of its spin per
// second. With the sea bed's tyre grip next to nothing, a car that drives in comes to rest on
// the bed instead of driving about on it.
class SeaWater : public engine::Component {
public:
    float linearDrag = 3.0f;  // per second
    float angularDrag = 3.0f; // per second

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override { Touch(other); }
    void OnTriggerStay(engine::Collider& other) override { Touch(other); }

private:
    void Touch(engine::Collider& other);

    std::vector<engine::Ref<engine::RigidBody>> inside_;
};
