#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Circles its object around a point, looking at it (the demo's camera).
class DemoOrbitCamera : public engine::Component {
public:
    engine::Vec3 center{0.0f};
    float radius = 60.0f;
    float height = 25.0f;
    float degreesPerSecond = 6.0f;
    float angle = 30.0f;

    void Start() override { Place(); }
    void Update() override;

private:
    void Place();
};
