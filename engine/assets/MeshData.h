#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// A triangle mesh on the CPU, ready for the renderer to upload. One normal and one UV per
// position; three indices per triangle, wound clockwise seen from the side its normals face
// (the left-handed convention of our space).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace engine
