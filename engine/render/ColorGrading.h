#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Curve.h"

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// Colour grading of the picture of the camera on the same object: white balance, saturation,
// then response curves. Several on one camera apply one after another.
class ColorGrading : public Component {
public:
    // 0 is neutral; negative warms the picture (more red, less blue), positive cools it. One unit
    // moves red and blue by 12% in opposite directions.
    float temperature = 0.0f;
    float saturation = 1.0f; // 0 grey, 1 unchanged, above 1 more vivid
    Curve rgbCurve;          // applied to red, green and blue alike
    Curve redCurve, greenCurve, blueCurve; // then to each channel alone

    // What white balance multiplies red, green and blue by.
    static Vec3 WhiteBalance(float temperature);

    // The combined effect of several gradings, for the GPU.
    struct Combined {
        Vec3 whiteBalance{1.0f};
        float saturation = 1.0f;
        std::array<uint8_t, 256 * 4> curves{}; // RGBA rows: output of each channel for input i / 255
    };
    static Combined Combine(std::span<const ColorGrading* const> gradings);
};

} // namespace engine
