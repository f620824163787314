#pragma once
#include "engine/core/Component.h"

// Keeps its object (the one that follows the player) near the scene's origin, where floats are
// precise. Once per frame, after all per-frame work: when the object is more than `threshold`
// away horizontally, the world is re-centred on it through engine::WorldOrigin (heights stay),
// which moves world-space particles, lines and bodies along; the object ends at (0, y, 0).
// After a shift, bodies farther than `physicsThreshold` from the origin are kept awake and the
// others are let go; either way each keeps its own sleep threshold. 0 or less leaves them alone.
class FloatingOrigin : public engine::Component {
public:
    float threshold = 100.0f;         // metres
    float physicsThreshold = 1000.0f; // metres

    void LateUpdate() override;
};
