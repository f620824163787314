#pragma once
#include "engine/core/Component.h"

// Flies its object about for looking at the city: W/S or the up and down arrows move along the
// view, A/D or left and right sideways, E and Q up and down, Shift four times faster; dragging
// with a mouse button held turns the view. Runs on unscaled time.
class FreeFlyCamera : public engine::Component {
public:
    float speed = 25.0f;           // metres per second
    float degreesPerPixel = 0.2f;

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0.0f, pitch_ = 0.0f;
};
