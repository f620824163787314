/*
 * Turns playing time into animated values: Local maps the seconds a state has played into the
 * clip, and Evaluate reads a curve at that time from its keys or, without keys, from its wave.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>
#include <numbers>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return wave.offset + wave.amplitude * std::sin(2.0f * std::numbers::pi_v<float> * time / wave.period + wave.phase * std::numbers::pi_v<float> / 180.0f);
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key &a = keys[i - 1], &b = keys[i];
        // Two keys may share a time and make a step: with (1, 2) and (1, 5), time 1 gives 2 and
        // later times start from 5.
        if (time > b.time) continue;
        float span = b.time - a.time;
        return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
    }
    return keys.back().value;
}

float AnimationClip::Local(float played) const {
    if (length <= 0) return 0;
    if (!loop) return std::min(played, length);
    return std::fmod(played, length);
}

} // namespace engine
