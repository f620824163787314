#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"

#include "TestGround.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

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
    ASSERT_EQ(mesh->CalculatePath({5, 0, 5}, {95, 0, 95}, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u) << "the path turns at the inside corner";
    EXPECT_NEAR(corners.front().x, 5.0f, 0.6f);
    EXPECT_NEAR(corners.back().z, 95.0f, 0.6f);
    for (const glm::vec3& c : corners) EXPECT_TRUE(InsideL(c)) << c.x << ", " << c.z;
    // The turn keeps about the agent radius (1.5 m) from the inside corner at (90, 10).
    bool nearCorner = false;
    for (const glm::vec3& c : corners) nearCorner |= glm::length(glm::vec2(c.x - 91.5f, c.z - 8.5f)) < 1.5f;
    EXPECT_TRUE(nearCorner);
}

TEST(NavMesh, EndsOffTheMeshOrOutOfReach) {
    const auto mesh = LoadLAndIsland();
    ASSERT_TRUE(mesh);
    std::vector<glm::vec3> corners;
    glm::vec3 snapped;
    EXPECT_FALSE(mesh->SamplePosition({150, 0, 50}, snapped));
    EXPECT_EQ(mesh->CalculatePath({5, 0, 5}, {150, 0, 50}, corners), NavPathStatus::None);
    EXPECT_TRUE(corners.empty());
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
    EXPECT_NEAR(snapped.z, 8.5f, 0.6f) << "onto the eroded edge";
    EXPECT_NEAR(snapped.y, 0.0f, 0.3f);
}

TEST(NavMesh, TheSameGroundGivesTheSameBytes) { EXPECT_EQ(BuildFile(LAndIsland()), BuildFile(LAndIsland())); }

TEST(NavMesh, BuildingNothingIsAnError) {
    std::vector<std::uint8_t> file;
    std::string error;
    EXPECT_FALSE(BuildNavMeshFile({}, {}, SmallTiles(), file, error));
    EXPECT_EQ(error, "navigation mesh: no walkable triangles");
}

struct DamageCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class NavMeshDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NavMeshDamaged, IsRefusedWithTheFilesName) {
    std::vector<std::uint8_t> file = BuildFile(LAndIsland());
    GetParam().damage(file);
    std::string error;
    EXPECT_EQ(NavMesh::FromFileData(file, "navmesh.bin", error), nullptr);
    EXPECT_EQ(error, std::string("navmesh.bin: ") + GetParam().error);
}

constexpr std::size_t kHeaderSize = 8 + 4 * 9;

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshDamaged,
    ::testing::Values(
        DamageCase{"other magic", [](auto& f) { f[0] = 'X'; }, "not a navigation mesh file"},
        DamageCase{"empty", [](auto& f) { f.clear(); }, "not a navigation mesh file"},
        DamageCase{"short header", [](auto& f) { f.resize(20); }, "the header is cut short"},
        DamageCase{"newer version", [](auto& f) { f[8] = 9; }, "version 9 is not supported (this game reads 1)"},
        DamageCase{"more tiles than allowed", [](auto& f) { f[kHeaderSize - 1] = 0x7f; }, "more tiles than the header allows"},
        DamageCase{"cut tile", [](auto& f) { f.resize(kHeaderSize + 14); }, "tile 0 is cut short"},
        DamageCase{"damaged tile", [](auto& f) { f[kHeaderSize + 4] ^= 0xff; }, "tile 0 is damaged"},
        DamageCase{"trailing bytes", [](auto& f) { f.push_back(0); }, "unexpected bytes after the last tile"}));

} // namespace
