#pragma once
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <array>

namespace engine {

// The six planes of a view volume (normals inward), taken from a view-projection matrix.
struct Frustum {
    std::array<Vec4, 6> planes{};

    static Frustum FromMatrix(const Mat4& viewProjection);
    // False only when the box is wholly outside one plane (may keep a few boxes near corners).
    bool Intersects(const Bounds& box) const;
};

} // namespace engine
