#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class RigidBody;
}

// Drops the demo's bodies again, one after another, from where they started, so something is
// always falling onto the plaza.
class DemoDropper : public engine::Component {
public:
    float interval = 1.5f; // seconds between drops

    void Add(engine::RigidBody* body);
    void Update() override;

private:
    struct Drop {
        engine::Ref<engine::RigidBody> body;
        engine::Vec3 start;
    };
    std::vector<Drop> drops_;
    size_t next_ = 0;
    float timer_ = 0;
};
