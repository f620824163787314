#pragma once
#include "engine/core/Component.h"

// Makes a button breathe to draw the eye: its scale pulses on a sine of game time (so it rests
// while the game is paused), and with RotateZ it also turns slowly clockwise. HalfDoze is the
// gentle variant: half the rate, a quarter of the swing, half the spin.
class buttonScaleAnim : public engine::Component {
public:
    bool HalfDoze = false;
    bool RotateZ = false;
    float scaleValue = 1.0f; // the current scale factor

    void Update() override;
};
