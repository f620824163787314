/*
 * Keeps keys sorted by time and interpolates linearly between neighbours, holding the end values
 * outside them.
 */
#include "engine/render/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<Key> keys) {
    for (const Key& k : keys) AddKey(k.time, k.value);
}

void Curve::AddKey(float time, float value) {
    // A key goes after those of equal time, so two keys at one time make a step from the earlier
    // added value to the later.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, {time, value});
}

float Curve::Evaluate(float time) const {
    // Without keys the curve is the identity.
    if (keys_.empty()) return time;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float f = span > 0 ? (time - lo->time) / span : 1.0f;
    // Keys (0, 0) and (1, 2) at time 0.25 give f = 0.25 and a result of 0.5.
    return lo->value + (hi->value - lo->value) * f;
}

} // namespace engine
