/*
 * Steps a 64-bit state and derives each draw from it; since Uniform, Chance and a non-empty Int
 * take one number each, adding or reordering calls changes what follows.
 */
#include "tools/citygen/GenRandom.h"

GenRandom::GenRandom(std::uint64_t seed, std::uint64_t stream) : increment_((stream << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
}

std::uint32_t GenRandom::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined in C++, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float GenRandom::Uniform(float low, float high) {
    // Keeps 24 bits, which a float holds exactly, so unit stays below 1.
    const float unit = static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    return low + (high - low) * unit;
}

int GenRandom::Int(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint32_t>(high - low);
    return low + static_cast<int>(Next() % span);
}

bool GenRandom::Chance(float probability) { return Uniform(0.0f, 1.0f) < probability; }
