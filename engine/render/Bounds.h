#pragma once
#include "engine/core/Math.h"

namespace engine {

// Axis-aligned box as centre and half sizes.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    // The box around this box after a transform.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1.0f));
        Vec3 e = glm::abs(Vec3(m[0])) * extents.x + glm::abs(Vec3(m[1])) * extents.y + glm::abs(Vec3(m[2])) * extents.z;
        return {c, e};
    }
};

} // namespace engine
