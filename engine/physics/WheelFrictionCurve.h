#pragma once

namespace engine {

// Tyre grip as a function of slip: rises smoothly from 0 to the extremum, eases down to the
// asymptote and stays there. The values are friction coefficients (force per unit of wheel
// load); stiffness multiplies the whole curve. Forward slip is the slip ratio, sideways slip the
// slip angle in radians (see WheelHit).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Grip at a slip of either sign (the curve is symmetric), stiffness included.
    float Evaluate(float slip) const;
    // The largest value the curve reaches, stiffness included.
    float Peak() const;
};

} // namespace engine
