#pragma once
#include <cstdint>

// The generator's own random numbers (PCG32): the same seed gives the same city on every
// machine and library, which the standard distributions do not promise.
class GenRandom {
public:
    explicit GenRandom(std::uint64_t seed, std::uint64_t stream = 0);

    std::uint32_t Next();
    float Uniform(float low, float high);      // [low, high)
    int Int(int low, int high);                // [low, high)
    bool Chance(float probability);

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};
