// The breathing button and the spinner move on game time and rest while the game is paused.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ui/JustRotate.h"
#include "game/ui/buttonScaleAnim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

TEST(ButtonPulse, PulsesOverItsRangeAndPeriodAndSpinsClockwise) {
    struct Case {
        bool halfDoze;
        float low, high, period, spin; // spin: degrees per second, clockwise
    };
    // The gentle pulse swings a quarter as far, 0.01 instead of 0.04 either side of 1, takes twice
    // as long and spins at half the speed.
    for (Case c : {Case{false, 0.96f, 1.04f, 0.5236f, 60}, Case{true, 0.99f, 1.01f, 1.0472f, 30}}) {
        SCOPED_TRACE(c.halfDoze ? "gentle" : "normal");
        Engine engine;
        auto* pulse = GameObject::Create("Button")->AddComponent<buttonScaleAnim>();
        pulse->HalfDoze = c.halfDoze;
        pulse->RotateZ = true;
        // 2500 steps of 1 ms make 2.5 s, enough for two peaks even at the longer period of 1.0472
        // s.
        const float dt = 0.001f;
        // Both start outside the pulse's range, so the first frame replaces them.
        float low = 2, high = 0;
        std::vector<float> peaks; // times of the largest scales
        float previous = 0, beforePrevious = 0;
        for (int i = 0; i < 2500; ++i) {
            engine.Frame(dt);
            float s = pulse->transform().LocalScale().x;
            EXPECT_FLOAT_EQ(pulse->transform().LocalScale().z, s);
            low = std::min(low, s);
            high = std::max(high, s);
            // A peak shows only one frame later, when the scale has dropped, hence the time minus
            // dt. The >= accepts a flat top of two equal values, and i >= 2 skips the frames where
            // the history still holds its initial zeros.
            if (i >= 2 && previous > s && previous >= beforePrevious) peaks.push_back(Time::time() - dt);
            beforePrevious = previous;
            previous = s;
        }
        EXPECT_NEAR(low, c.low, 1e-4f);
        EXPECT_NEAR(high, c.high, 1e-4f);
        ASSERT_GE(peaks.size(), 2u);
        EXPECT_NEAR(peaks[1] - peaks[0], c.period, 0.005f);
        // Clockwise lowers the z angle: 60 degrees per second for 2.5 s is 150 clockwise, read as
        // 210, and 360 - 210 gives 150 again.
        float turned = 360.0f - pulse->transform().LocalEulerAngles().z; // degrees clockwise
        EXPECT_NEAR(std::fmod(turned, 360.0f), std::fmod(c.spin * Time::time(), 360.0f), 0.5f);
    }
}

TEST(ButtonPulse, PulseAndSpinsFreezeWhileTheGameIsPaused) {
    Engine engine;
    auto* pulse = GameObject::Create("Button")->AddComponent<buttonScaleAnim>();
    pulse->RotateZ = true;
    auto* spinner = GameObject::Create("Spinner")->AddComponent<JustRotate>();
    // Two running frames take the scale and rotations away from their starting values before they
    // are recorded.
    engine.Frame(0.05f);
    engine.Frame(0.05f);
    Vec3 scale = pulse->transform().LocalScale();
    Quat turn = pulse->transform().LocalRotation(), spin = spinner->transform().LocalRotation();
    Time::SetTimeScale(0);
    // Frames still run while paused. Unscaled, these would add 0.5 s, or 30 degrees at 60 per
    // second, so movement on real time would show.
    for (int i = 0; i < 10; ++i) engine.Frame(0.05f);
    EXPECT_EQ(pulse->transform().LocalScale(), scale);
    EXPECT_EQ(pulse->transform().LocalRotation(), turn);
    EXPECT_EQ(spinner->transform().LocalRotation(), spin);
    // The time scale is static and would otherwise stay at zero for later tests.
    Time::SetTimeScale(1);
}
