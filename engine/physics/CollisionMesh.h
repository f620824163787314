#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// Triangles for a mesh collider, in the object's local space: three indices per triangle.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace engine
