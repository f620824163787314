#pragma once
#include "engine/core/Component.h"

namespace engine {

// Glow around bright pixels, on the picture of the camera on the same object. Switched with
// SetEnabled; with several on one camera the first enabled one counts.
class Bloom : public Component {
public:
    float threshold = 0.8f; // brightness (0..1) where the glow starts
    float intensity = 0.8f;
};

} // namespace engine
