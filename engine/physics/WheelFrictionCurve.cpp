/*
 * Turns tyre slip into a grip coefficient: a parabola up to the extremum, an S-shaped ease down to
 * the asymptote, then a constant.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; } // also turns NaN into 0
} // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    float x = std::fabs(slip);
    // The floor keeps the division below finite when extremumSlip is zero or negative.
    float xe = std::max(extremumSlip, 1e-4f);
    float value;
    if (x < xe) {
        float t = x / xe;
        value = extremumValue * t * (2.0f - t); // full slope at zero slip, flat at the extremum
    } else if (x < asymptoteSlip) {
        // With the default curve, slip 0.6 gives t = 0.5 and a value of 0.75.
        float t = (x - xe) / (asymptoteSlip - xe);
        value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    } else {
        value = asymptoteValue;
    }
    return NonNegative(value) * NonNegative(stiffness);
}

float WheelFrictionCurve::Peak() const { return NonNegative(std::max(extremumValue, asymptoteValue)) * NonNegative(stiffness); }

} // namespace engine
