#include "engine/assets/MeshBuilder.h"

#include "engine/assets/AssetError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

LoftOptions Mirrored() {
    LoftOptions o;
    o.mirror = true;
    return o;
}

// The enclosed volume (positive when every triangle faces outward) and whether the surface is
// closed: each edge, by position, is used once in each direction.
struct Solid {
    float volume = 0;
    bool closed = true;
};

Solid Measure(const MeshData& m) {
    auto key = [](const Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(Vec3()));
    std::map<std::pair<Key, Key>, int> edges;
    Solid s;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]], &c = m.positions[m.indices[i + 2]];
        s.volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}}) edges[{key(p), key(q)}]++;
    }
    for (auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        if (count != 1 || back == edges.end() || back->second != 1) s.closed = false;
    }
    return s;
}

TEST(MeshBuilder, ShapesAreClosedFaceOutwardAndEncloseTheirVolume) {
    const Vec3 size(2, 3, 4);
    const float b = 0.25f;
    const float chamfered = size.x * size.y * size.z - 2 * b * b * (size.x + size.y + size.z - 6 * b) - 8 * (5.0f / 6.0f) * b * b * b;
    const int n = 32;
    const float polygon = 0.5f * n * std::sin(2 * kPi / n); // area of the unit-radius n-gon
    struct Case {
        const char* name;
        MeshData mesh;
        float volume;
    };
    const Case cases[] = {
        {"box", MeshBuilder::Box(size), 24.0f},
        {"bevelled box", MeshBuilder::BevelledBox(size, b), chamfered},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, n), polygon * 0.25f * 2.0f},
        // An L: concave, so the caps need real triangulation; listed clockwise on purpose.
        {"extrusion", MeshBuilder::Extrusion({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}}, 0.5f), 4.0f * 0.5f},
        {"lathe", MeshBuilder::Lathe({{0, 0}, {1, 0}, {1, 2}, {0.5f, 3}, {0, 3}}, n),
         polygon * (2.0f + (1.0f + 0.5f + 0.25f) / 3.0f)},
        // A square tube, its rings listed clockwise on purpose.
        {"loft", MeshBuilder::Loft({{0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}}, {2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}}}, {}),
         2.0f},
        // A mirrored wedge: the top corners sink onto the bottom ones, the far end is a line.
        {"mirrored loft", MeshBuilder::Loft({{0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}}, {1, {{0, 0}, {1, 0}, {1, 0}, {0, 0}}, {}}},
                                             Mirrored()),
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        for (const Vec3& nrm : m.normals) EXPECT_NEAR(glm::length(nrm), 1.0f, 1e-4f);
        for (const Vec2& uv : m.uvs) {
            EXPECT_TRUE(uv.x >= -1e-5f && uv.x <= 1 + 1e-5f && uv.y >= -1e-5f && uv.y <= 1 + 1e-5f);
        }
        // Closed with every edge once each way, and a positive volume: all triangles face out.
        Solid s = Measure(m);
        EXPECT_TRUE(s.closed);
        EXPECT_NEAR(s.volume, c.volume, c.volume * 1e-3f);
    }
}

TEST(MeshBuilder, BadParametersAreRefused) {
    EXPECT_THROW(MeshBuilder::Box({1, 0, 1}), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::BevelledBox({1, 1, 1}, 0.5f), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Cylinder(1, 1, 2), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Cylinder(1, 1, 2000000000), std::invalid_argument) << "would allocate gigabytes";
    EXPECT_THROW(MeshBuilder::Lathe({{1, 0}, {1, 1}}, 2000000000), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Extrusion({{0, 0}, {1, 1}, {2, 2}}, 1), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Extrusion({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 1), std::invalid_argument); // a bow tie
    EXPECT_THROW(MeshBuilder::Lathe({{1, 0}}, 8), std::invalid_argument);
    const LoftSection square{0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}};
    EXPECT_THROW(MeshBuilder::Loft({square}, {}), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Loft({square, {1, {{0, 0}, {1, 0}, {1, 1}}, {}}}, {}), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Loft({{1, square.points, {}}, square}, {}), std::invalid_argument); // z going back
    EXPECT_THROW(MeshBuilder::Loft({square, {1, {{0, 0}, {-1, 0}, {1, 1}, {0, 1}}, {}}}, Mirrored()), std::invalid_argument);
    LoftOptions twoMaterials;
    twoMaterials.edgeMaterials = {0, 1};
    EXPECT_THROW(MeshBuilder::Loft({square, {1, square.points, {}}}, twoMaterials), std::invalid_argument);
}

// Two materials on a mirrored loft: the roof edge's faces go to submesh 1 on both halves, and
// smoothing rounds the corners between faces of one material but never across materials or caps.
TEST(MeshBuilder, LoftSplitsMaterialsAndSmoothsWithinThem) {
    // Right half of an octagon-like ring: bottom, lower corner, side, upper corner, roof; the side
    // and the corners of equal width, so that a smooth normal lies halfway.
    const float c = 0.4f, side = c * std::sqrt(2.0f), roof = 2 * c + side;
    const std::vector<Vec2> half{{0, 0}, {1 - c, 0}, {1, c}, {1, c + side}, {1 - c, roof}, {0, roof}};
    LoftOptions options = Mirrored();
    options.smoothAngle = 50;
    options.edgeMaterials = {0, 0, 0, 0, 1};
    MeshData m = MeshBuilder::Loft({{0, half, {}}, {2, half, {}}}, options);
    ASSERT_EQ(m.submeshes.size(), 2u);
    EXPECT_EQ(m.submeshes[0].first, 0u);
    EXPECT_EQ(m.submeshes[1].first, m.submeshes[0].count);
    EXPECT_EQ(m.submeshes[0].count + m.submeshes[1].count, m.indices.size());
    // Material 1: the roof strip, both halves (2 quads of 2 triangles).
    EXPECT_EQ(m.submeshes[1].count, 12u);
    for (uint32_t i = m.submeshes[1].first; i < m.indices.size(); ++i) {
        EXPECT_NEAR(m.positions[m.indices[i]].y, roof, 1e-5f);
        EXPECT_NEAR(m.normals[m.indices[i]].y, 1.0f, 1e-5f); // not bent toward the corner faces
    }
    // On the side at (1, 0.4): the side face and the lower corner (45 degrees apart) share a normal
    // halfway between; the cap at that point stays flat.
    bool sawSmooth = false, sawCap = false;
    for (size_t v = 0; v < m.positions.size(); ++v) {
        if (glm::distance(m.positions[v], Vec3(1, 0.4f, 0)) > 1e-5f) continue;
        if (std::fabs(m.normals[v].z) > 0.99f) {
            sawCap = true;
        } else {
            sawSmooth = true;
            EXPECT_NEAR(m.normals[v].x, std::cos(kPi / 8), 1e-4f);
            EXPECT_NEAR(m.normals[v].y, -std::sin(kPi / 8), 1e-4f);
        }
    }
    EXPECT_TRUE(sawSmooth);
    EXPECT_TRUE(sawCap);
    // The same loft unsmoothed: every corner keeps its face's own normal.
    options.smoothAngle = 0;
    MeshData flat = MeshBuilder::Loft({{0, half, {}}, {2, half, {}}}, options);
    for (size_t v = 0; v < flat.positions.size(); ++v) {
        if (glm::distance(flat.positions[v], Vec3(1, 0.4f, 0)) > 1e-5f) continue;
        const Vec3& nrm = flat.normals[v];
        bool faceNormal = glm::distance(nrm, Vec3(1, 0, 0)) < 1e-4f ||
                          glm::distance(nrm, Vec3(std::sqrt(0.5f), -std::sqrt(0.5f), 0)) < 1e-4f ||
                          glm::distance(nrm, Vec3(0, 0, -1)) < 1e-4f;
        EXPECT_TRUE(faceNormal) << nrm.x << " " << nrm.y << " " << nrm.z;
    }
}

TEST(MeshBuilder, ContentDescribesShapes) {
    Json box = Json::parse(R"({"shape": "box", "size": [1, 2, 3]})");
    FieldReader r(box, "car.json: /Mesh");
    EXPECT_EQ(MeshBuilder::FromDescription(r).TriangleCount(), 12u);

    Json bad = Json::parse(R"({"shape": "cylinder", "segments": 1})");
    FieldReader rb(bad, "car.json: /Mesh");
    try {
        MeshBuilder::FromDescription(rb);
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "car.json: /Mesh/shape: cylinder: a cylinder needs 3 to 1024 segments");
    }
    Json loft = Json::parse(R"({"shape": "loft", "mirror": true, "smooth": 30, "materials": [0, 1], "capMaterial": 2,
        "sections": [{"z": -1, "points": [[0, 0], [1, 0], [0, 1]]},
                     {"z": 1, "points": [[0, 0], [1, 0], [0, 1]], "materials": [1, 1]}]})");
    FieldReader rl(loft, "car.json: /Mesh");
    MeshData lofted = MeshBuilder::FromDescription(rl);
    EXPECT_EQ(lofted.submeshes.size(), 3u);
    EXPECT_NO_THROW(rl.Finish());
    Json badLoft = Json::parse(R"({"shape": "loft", "materials": [0.5],
        "sections": [{"z": 0, "points": [[0, 0], [1, 0], [0, 1]]}, {"z": 1, "points": [[0, 0], [1, 0], [0, 1]]}]})");
    FieldReader rbl(badLoft, "car.json: /Mesh");
    EXPECT_THROW(MeshBuilder::FromDescription(rbl), AssetError);

    Json unknown = Json::parse(R"({"shape": "sphere"})");
    FieldReader ru(unknown, "car.json: /Mesh");
    EXPECT_THROW(MeshBuilder::FromDescription(ru), AssetError);
}

} // namespace
