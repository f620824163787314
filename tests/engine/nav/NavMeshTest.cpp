/*
 * Builds navigation mesh files in memory, loads them back and checks the answers to path and snap
 * queries. The larger part is about damaged files: the parameterised cases each break one place in
 * a good file and expect the exact error, and the last test flips every single bit of a small file
 * in turn. Byte offsets are worked out from the file header and from Detour's own structures, so
 * the cases depend on both layouts. Each case starts from a freshly built file.
 */
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"

#include "TestGround.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace navtest;

using namespace engine;
using ::testing::HasSubstr;

TEST(NavMesh, PathRoundTheCornerStaysInsideTheWalkableGround) {
    const auto mesh = LoadLAndIsland();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->TileCount(), 10);
    std::vector<glm::vec3> corners;
    // The ends are snapped onto the mesh first, hence the 0.6 m of tolerance below.
    ASSERT_EQ(mesh->CalculatePath({5, 0, 5}, {95, 0, 95}, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u) << "the path turns at the inside corner";
    EXPECT_NEAR(corners.front().x, 5.0f, 0.6f);
    EXPECT_NEAR(corners.back().z, 95.0f, 0.6f);
    for (const glm::vec3& c : corners) EXPECT_TRUE(InsideL(c)) << c.x << ", " << c.z;
    // The turn keeps about the agent radius (1.5 m) from the inside corner at (90, 10).
    bool nearCorner = false;
    // The walkable area is shrunk by the agent radius, which moves the turn from (90, 10) to
    // (91.5, 8.5). The outer corner of the L would be far outside this circle.
    for (const glm::vec3& c : corners) nearCorner |= glm::length(glm::vec2(c.x - 91.5f, c.z - 8.5f)) < 1.5f;
    EXPECT_TRUE(nearCorner);
}

TEST(NavMesh, EndsOffTheMeshOrOutOfReach) {
    const auto mesh = LoadLAndIsland();
    ASSERT_TRUE(mesh);
    std::vector<glm::vec3> corners;
    glm::vec3 snapped;
    EXPECT_FALSE(mesh->SamplePosition({150, 0, 50}, snapped));
    // None means an end could not be placed on the mesh at all, and the list comes back empty.
    // Partial means both ends were found but not connected.
    EXPECT_EQ(mesh->CalculatePath({5, 0, 5}, {150, 0, 50}, corners), NavPathStatus::None);
    EXPECT_TRUE(corners.empty());
    // The point lies right above the ground, so height alone rules it out; 1 m up still snaps, as
    // the next test shows.
    EXPECT_FALSE(mesh->SamplePosition({5, 10, 5}, snapped)) << "too far above the ground";
    // The island is on the mesh but cannot be reached: the path stops as close as it gets.
    ASSERT_EQ(mesh->CalculatePath({5, 0, 5}, {210, 0, 10}, corners), NavPathStatus::Partial);
    EXPECT_TRUE(InsideL(corners.back()));
    EXPECT_GT(corners.back().x, 95.0f);
}

TEST(NavMesh, SnapsPointsBesideTheMeshOntoIt) {
    const auto mesh = LoadLAndIsland();
    ASSERT_TRUE(mesh);
    glm::vec3 snapped;
    ASSERT_TRUE(mesh->SamplePosition({50, 1.0f, 14.0f}, snapped));
    // The ground ends at z = 10; less the radius of 1.5 m that leaves 8.5.
    EXPECT_NEAR(snapped.z, 8.5f, 0.6f) << "onto the eroded edge";
    EXPECT_NEAR(snapped.y, 0.0f, 0.3f);
}

// Two separate builds have to agree byte for byte, so nothing left uninitialised or dependent on
// order may get into the file.
TEST(NavMesh, TheSameGroundGivesTheSameBytes) { EXPECT_EQ(BuildFile(LAndIsland()), BuildFile(LAndIsland())); }

TEST(NavMesh, BuildingNothingIsAnError) {
    std::vector<std::uint8_t> file;
    std::string error;
    EXPECT_FALSE(BuildNavMeshFile({}, {}, SmallTiles(), file, error));
    EXPECT_EQ(error, "navigation mesh: no walkable triangles");
}

// One way to spoil a good file. The damage function changes the bytes in place, and error is the
// message expected after the file name.
struct DamageCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error;
};

// GoogleTest finds this by the argument's type and prints the case by its description instead of
// its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class NavMeshDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NavMeshDamaged, IsRefusedWithTheFilesName) {
    std::vector<std::uint8_t> file = BuildFile(LAndIsland());
    GetParam().damage(file);
    std::string error;
    // Loading gives null and fills in the error. The whole text is compared, so a case that trips
    // a different check than its own fails too.
    EXPECT_EQ(NavMesh::FromFileData(file, "navmesh.bin", error), nullptr);
    EXPECT_EQ(error, std::string("navmesh.bin: ") + GetParam().error);
}

// 8 bytes of magic, then nine fields of 4 bytes: 44 in all. The cases use offsets 8 for the
// version, 16 for a part of the origin, 24 for the tile width, and 32 and 36 for the tile and
// polygon limits. The last field, at 40, is the number of tiles.
constexpr std::size_t kHeaderSize = 8 + 4 * 9;
constexpr std::size_t kTile = kHeaderSize + 4; // tile 0's data, after its byte count
constexpr const char* kTooMany =
    "the header asks for more tiles or polygons than a mesh may have (at most 4096 tiles of 1024 polygons)";
constexpr const char* kUnusableGrid = "the header's origin or tile size is not usable";
constexpr const char* kBadVertex = "tile 0 is damaged: it has a vertex that is not finite or too far out";

// Copies bytes because a value may start at an offset that is not aligned for its type. There is
// no bounds check, so the caller must pass an offset with sizeof(T) bytes behind it.
template <class T> T Get(const std::vector<std::uint8_t>& f, std::size_t at) {
    T v;
    std::memcpy(&v, &f[at], sizeof v);
    return v;
}
template <class T> void Put(std::vector<std::uint8_t>& f, std::size_t at, T v) { std::memcpy(&f[at], &v, sizeof v); }

// Where tile 0's arrays start in the file, laid out as Detour lays them.
struct TileArrays {
    std::size_t verts, polys, detailMeshes, detailTris, bvTree;
};
// Walks through the tile in file order, adding up the size of each array as given by the counts in
// its header. Those counts have to be intact, so a case calls this before it changes one of them.
// The first array starts right after the tile header, and each later start depends on the ones
// before.
TileArrays Arrays(const std::vector<std::uint8_t>& f) {
    const auto h = Get<dtMeshHeader>(f, kTile);
    // Rounds up to a multiple of 4, as each part of a tile is padded: 13 becomes 16, and 16 stays
    // 16.
    const auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    TileArrays a{};
    a.verts = kTile + align(sizeof(dtMeshHeader));
    // A vertex is three floats, 12 bytes.
    a.polys = a.verts + align(12 * std::size_t(h.vertCount));
    const std::size_t links = a.polys + align(sizeof(dtPoly) * std::size_t(h.polyCount));
    a.detailMeshes = links + align(sizeof(dtLink) * std::size_t(h.maxLinkCount));
    const std::size_t detailVerts = a.detailMeshes + align(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
    a.detailTris = detailVerts + align(12 * std::size_t(h.detailVertCount));
    // A detail triangle is 4 bytes: three vertex indices and one byte of edge flags.
    a.bvTree = a.detailTris + align(4 * std::size_t(h.detailTriCount));
    return a;
}

// Each case leaves the checks before its own satisfied. Within a tile the header's counts come
// first, at 24 for polygons, 28 for vertices and 32 for links. In a polygon the vertex indices
// start at byte 4 and the neighbours at 16; in a detail mesh byte 4 is the first triangle, and in
// a tree node byte 12 is the index or escape offset. 0xfffffff0 is only 16 short of wrapping, so
// adding a triangle count in 32 bits could pass a simple comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshDamaged,
    ::testing::Values(
        DamageCase{"other magic", [](auto& f) { f[0] = 'X'; }, "not a navigation mesh file"},
        DamageCase{"empty", [](auto& f) { f.clear(); }, "not a navigation mesh file"},
        DamageCase{"short header", [](auto& f) { f.resize(20); }, "the header is cut short"},
        DamageCase{"newer version", [](auto& f) { f[8] = 9; }, "version 9 is not supported (this game reads 1)"},
        DamageCase{"more tiles than allowed", [](auto& f) { f[kHeaderSize - 1] = 0x7f; }, "more tiles than the header allows"},
        DamageCase{"cut tile", [](auto& f) { f.resize(kHeaderSize + 14); }, "tile 0 is cut short"},
        DamageCase{"damaged tile", [](auto& f) { f[kTile] ^= 0xff; }, "tile 0 is damaged: it is not Detour tile data"},
        DamageCase{"trailing bytes", [](auto& f) { f.push_back(0); }, "unexpected bytes after the last tile"},
        // What the header asks for is allocated before any tile is read.
        DamageCase{"huge tile count", [](auto& f) { Put<std::uint32_t>(f, 32, 0x7fffffff); }, kTooMany},
        DamageCase{"no tiles at all", [](auto& f) { Put<std::uint32_t>(f, 32, 0); }, "more tiles than the header allows"},
        DamageCase{"huge polygon count", [](auto& f) { Put<std::uint32_t>(f, 36, 1 << 20); }, kTooMany},
        DamageCase{"zero tile width", [](auto& f) { Put<float>(f, 24, 0.0f); }, kUnusableGrid},
        DamageCase{"origin not a number", [](auto& f) { Put<float>(f, 16, NAN); }, kUnusableGrid},
        // Detour lays a tile out from its counts and follows its indices without a bound.
        DamageCase{"tile polygon count", [](auto& f) { Put<int>(f, kTile + 24, 0x7fffffff); },
                   "tile 0 is damaged: its polygon count is more than the header allows, or none"},
        DamageCase{"tile vertex count", [](auto& f) { Put<int>(f, kTile + 28, Get<int>(f, kTile + 28) + 1); },
                   "tile 0 is damaged: its counts do not add up to its size"},
        DamageCase{"negative link count", [](auto& f) { Put<int>(f, kTile + 32, -1); },
                   "tile 0 is damaged: it has a negative count"},
        DamageCase{"vertex index", [](auto& f) { Put<unsigned short>(f, Arrays(f).polys + 4, 0xffff); },
                   "tile 0 is damaged: polygon 0 names a vertex beyond the tile's"},
        DamageCase{"neighbour index", [](auto& f) { Put<unsigned short>(f, Arrays(f).polys + 16, 0x7fff); },
                   "tile 0 is damaged: polygon 0 names a neighbour beyond the tile's polygons"},
        DamageCase{"detail mesh", [](auto& f) { Put<unsigned>(f, Arrays(f).detailMeshes + 4, 0xfffffff0u); },
                   "tile 0 is damaged: polygon 0 has a detail mesh beyond the tile's"},
        DamageCase{"detail triangle", [](auto& f) { f[Arrays(f).detailTris] = 200; },
                   "tile 0 is damaged: polygon 0 has a detail triangle beyond its vertices"},
        DamageCase{"no outline",
                   [](auto& f) {
                       // Clears the fourth byte of each detail triangle, its edge flags, so that
                       // no edge is marked as lying on the polygon's outline. The indices stay
                       // valid, which keeps the case apart from the one before.
                       for (int t = 0; t < Get<dtMeshHeader>(f, kTile).detailTriCount; ++t) f[Arrays(f).detailTris + 4 * t + 3] = 0;
                   },
                   "tile 0 is damaged: polygon 0 has no detail triangle on its outline"},
        DamageCase{"tree escape", [](auto& f) { Put<int>(f, Arrays(f).bvTree + 12, -0x7fffffff); },
                   "tile 0 is damaged: bounding tree node 0 points outside the tree"},
        DamageCase{"vertex not a number", [](auto& f) { Put<float>(f, Arrays(f).verts, NAN); }, kBadVertex},
        DamageCase{"vertex far out", [](auto& f) { Put<float>(f, Arrays(f).verts + 8, -1e30f); }, kBadVertex}));

// Whatever one flipped bit does to a file, it is refused by name or it loads a mesh that answers
// queries.
TEST(NavMesh, EveryFlippedBitIsRefusedOrHarmless) {
    // A small ground, since the file is loaded once for each of its bits.
    Ground g;
    g.Rectangle(0, 0, 20, 20);
    const std::vector<std::uint8_t> file = BuildFile(g);
    for (std::size_t bit = 0; bit < 8 * file.size(); ++bit) {
        std::vector<std::uint8_t> flipped = file;
        // Bit 13, for example, is bit 5 of byte 1.
        flipped[bit / 8] ^= std::uint8_t(1u << (bit % 8));
        std::string error;
        auto mesh = NavMesh::FromFileData(flipped, "navmesh.bin", error);
        if (!mesh) {
            // Which check refuses the file depends on the bit, so only the file name in front is
            // fixed.
            EXPECT_THAT(error, ::testing::StartsWith("navmesh.bin: ")) << "bit " << bit;
            continue;
        }
        std::vector<glm::vec3> corners;
        // The results are ignored, as a flipped bit may well change the path. What counts is that
        // the queries return; the second has both ends off the ground and crosses it.
        mesh->CalculatePath({1, 0, 1}, {19, 0, 19}, corners);
        mesh->CalculatePath({-5, 0, 10}, {25, 0, 10}, corners);
    }
}

} // namespace
