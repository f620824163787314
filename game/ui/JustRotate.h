#pragma once
#include "engine/core/Component.h"

// Spins its object about its own forward (z) axis at a constant rate, in game time: the loading
// indicator and other turning decorations.
class JustRotate : public engine::Component {
public:
    bool canRotate = true;
    float speed = 10.0f; // degrees per second

    void Update() override;
};
