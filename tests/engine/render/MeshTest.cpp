/*
 * Checks that the built shapes wind and measure as their callers expect, and that a mesh tells its
 * edits and copies apart. Each shape is walked triangle by triangle against its stored normals and
 * then compared with the size asked for; the last test edits a box in place and copies it.
 */
#include "engine/assets/MeshBuilder.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

// Front faces wind so that cross(b - a, c - a) points out of the surface, matching the normals.
TEST(Mesh, ShapesWindTheirFrontFacesOutwards) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 extents;
    };
    // Extents are half sizes: a box of 2 by 4 by 6 gives 1, 2, 3.
    const Case cases[] = {{"box (engine/assets)", Mesh::FromData(MeshBuilder::Box({2, 4, 6})), {1, 2, 3}},
                          {"plane", Mesh::Plane(10, 20, 4), {5, 0, 10}},
                          {"sphere", Mesh::Sphere(1.5f, 16, 12), {1.5f, 1.5f, 1.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int checked = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], cc = m.positions[m.indices[i + 2]];
            Vec3 n = glm::cross(b - a, cc - a);
            if (glm::length(n) < 1e-6f) continue; // the sphere's poles
            EXPECT_GT(glm::dot(n, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
            ++checked;
        }
        // Had every triangle been skipped as too thin, the loop would pass without having tested a
        // winding.
        EXPECT_GT(checked, 0);
        EXPECT_NEAR(glm::length(m.LocalBounds().extents - c.extents), 0.0f, 1e-4f);
    }
}

TEST(Mesh, EditsBumpTheVersionAndCopiesAreNewMeshes) {
    auto box = Mesh::FromData(MeshBuilder::Box(Vec3(1.0f)));
    uint32_t v = box->Version();
    box->positions[0].x = 5;
    box->MarkChanged();
    EXPECT_GT(box->Version(), v);
    EXPECT_FLOAT_EQ(box->LocalBounds().Max().x, 5.0f);
    Mesh copy = *box;
    EXPECT_NE(copy.Id(), box->Id());
    EXPECT_EQ(copy.indices, box->indices);
}
