#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Source() {
    static std::mt19937 source(5489u);
    return source;
}
} // namespace

void Random::InitState(std::uint32_t seed) { Source().seed(seed); }

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Source()() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Source());
}

} // namespace engine
