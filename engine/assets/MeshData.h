#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// A run of a mesh's indices drawn with one material.
struct IndexRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

// A triangle mesh on the CPU, ready for the renderer to upload. One normal and one UV per
// position; three indices per triangle, wound clockwise seen from the side its normals face
// (the left-handed convention of our space).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    // Index ranges for material 0, 1, ... of a renderer; empty: one range of every index.
    std::vector<IndexRange> submeshes;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace engine
