#pragma once
#include <cstdint>

namespace engine {

// Game time of the running engine. Scaled values stop while timeScale is 0; inside a fixed step
// deltaTime is the fixed step.
class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();
};

} // namespace engine
