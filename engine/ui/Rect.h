/*
 * Rectangle arithmetic in which edges count as inside and an intersection never has a negative
 * size.
 */
#pragma once
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle from min to max.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    static Rect Intersect(const Rect& a, const Rect& b) {
        Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
        // Disjoint spans 0..10 and 20..30 give min 20 and max 10; raising max to 20 leaves an
        // empty rect.
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
