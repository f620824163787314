/*
 * Gives the navigation tests a ground, the mesh file built from it and the loaded mesh, each step
 * using the one before. BuildFile and LoadLAndIsland report a failure with EXPECT, because
 * GoogleTest's ASSERT cannot be used in a function that returns a value; callers of the loader
 * must still check for null.
 */
#pragma once
// Small walkable grounds for navigation tests.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace navtest {

using namespace engine;

// Flat rectangles as up-facing triangles.
struct Ground {
    std::vector<float> vertices;
    std::vector<int> indices;
    void Rectangle(float x0, float z0, float x1, float z1) {
        // Taken before the four corners are added, so the indices point at this rectangle's own
        // vertices.
        const int base = static_cast<int>(vertices.size() / 3);
        for (const auto& [x, z] : {std::pair{x0, z0}, std::pair{x1, z0}, std::pair{x1, z1}, std::pair{x0, z1}}) {
            vertices.insert(vertices.end(), {x, 0.0f, z});
        }
        // This winding faces up only when x0 < x1 and z0 < z1.
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
};

// An L of two 10 m wide corridors and a separate island, cut into 16 m tiles.
inline Ground LAndIsland() {
    Ground g;
    // Both corridors cover the square from (90, 0) to (100, 10), which joins them.
    g.Rectangle(0, 0, 100, 10);
    g.Rectangle(90, 0, 100, 100);
    g.Rectangle(200, 0, 220, 20);
    return g;
}

inline NavMeshBuildSettings SmallTiles() {
    NavMeshBuildSettings s;
    s.tileSize = 32;
    return s;
}

inline std::vector<std::uint8_t> BuildFile(const Ground& g) {
    std::vector<std::uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildNavMeshFile(g.vertices, g.indices, SmallTiles(), file, error)) << error;
    return file;
}

inline std::unique_ptr<NavMesh> LoadLAndIsland() {
    std::string error;
    auto mesh = NavMesh::FromFileData(BuildFile(LAndIsland()), "test.bin", error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

inline bool InsideL(const glm::vec3& p) {
    // Tests the bare ground, not the shrunken mesh, with 1 cm of slack; height and the island do
    // not count.
    return (p.x >= -0.01f && p.x <= 100.01f && p.z >= -0.01f && p.z <= 10.01f) ||
           (p.x >= 89.99f && p.x <= 100.01f && p.z >= -0.01f && p.z <= 100.01f);
}

} // namespace navtest
