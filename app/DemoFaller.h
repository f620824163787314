#pragma once
#include "engine/core/Component.h"

// Falls, bounces on the ground and starts again from its height: a stand-in for a physics body
// until the physics module is part of the build.
class DemoFaller : public engine::Component {
public:
    float startHeight = 20.0f;
    float halfHeight = 0.5f;
    float spinDegreesPerSecond = 90.0f;

    void Start() override;
    void Update() override;

private:
    float velocity_ = 0.0f;
    int bounces_ = 0;
};
