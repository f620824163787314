#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game; tests seed it for repeatable runs.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max), the upper end excluded; min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float value();
};

} // namespace engine
