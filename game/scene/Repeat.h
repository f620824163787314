#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Content helper for rows of things (cones, road dashes, boards): when it wakes, its object's
// first child is copied until there are count of them, each step further on in this object's
// space.
class Repeat : public engine::Component {
public:
    int count = 1;
    engine::Vec3 step{0.0f};

    void Awake() override;
};
