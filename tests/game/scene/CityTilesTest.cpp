// The city's tiles: colliders by tile, the look by blocks of 2 x 2 tiles, nothing lost on the way
// (edge blocks of fewer tiles included).
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/CityMaterials.h"
#include "game/scene/CityTiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

TEST(CityTiles, DrawEachBlockOfTilesInOneRendererAndKeepEachTilesColliders) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    const CityMaterials materials = CityMaterials::Create();
    // Splitting (0, 0) to (30, 30) into tiles of 10 gives an odd count per axis, so the last block
    // on each axis is only one tile wide.
    CityTiles tiles({0, 0}, {30, 30}, 10); // 3 x 3 tiles: blocks of 4, 2, 2 and 1 tiles
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The quad starts 2 units inside its tile and is 1 unit wide, so the point given to
            // At() is clear of tile edges. For c = 2, r = 1 it is (22, 0, 12); At() takes x and z.
            const Vec3 o(10.0f * float(c) + 2.0f, 0.0f, 10.0f * float(r) + 2.0f);
            CityTiles::Tile& tile = tiles.At({o.x, o.z});
            tile.streets.AddQuad(CityTiles::kRoad, {o, o + Vec3(0, 0, 1), o + Vec3(1, 0, 1), o + Vec3(1, 0, 0)},
                                 {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}, kUp, Vec4(1.0f));
            // One triangle of collision per tile, kept apart from the drawn quad, so that drawn
            // blocks and colliders can be counted separately.
            tile.roadCollider.vertices = {o, o + Vec3(0, 0, 1), o + Vec3(1, 0, 0)};
            tile.roadCollider.indices = {0, 1, 2};
        }
    GameObject* parent = GameObject::Create("Tiles");
    tiles.Build(parent->transform(), materials);

    std::map<std::string, uint32_t> drawnIndices;
    int colliders = 0;
    for (Transform* child : parent->transform().Children()) {
        if (auto* r = child->gameObject().GetComponent<MeshRenderer>()) {
            EXPECT_TRUE(r->IsStatic());
            EXPECT_FALSE(r->castShadows);
            // Keyed by object name, so the comparison below also fails on a missing, extra or
            // misnamed block.
            drawnIndices[child->gameObject().Name()] = r->mesh->GetSubMesh(0).indexCount;
        }
        colliders += static_cast<int>(child->gameObject().GetComponents<MeshCollider>().size());
    }
    // Each quad is two triangles, 6 indices. Block 0,0 holds four tiles, hence 24.
    const std::map<std::string, uint32_t> expected = {
        {"Block 0,0 Streets", 4 * 6}, {"Block 1,0 Streets", 2 * 6}, {"Block 0,1 Streets", 2 * 6}, {"Block 1,1 Streets", 6}};
    EXPECT_EQ(drawnIndices, expected);
    EXPECT_EQ(colliders, 9);
    // The triangles of the first block span its four quads.
    const Mesh& first = *parent->transform().Find("Block 0,0 Streets")->gameObject().GetComponent<MeshRenderer>()->mesh;
    Vec3 lo(1e9f), hi(-1e9f);
    // Going through the indices instead of the raw positions proves that the joined quads refer to
    // their own vertices. If the later quads still pointed at the first one's, the bounds would
    // end at 3 instead of 13.
    for (uint32_t i : first.indices) {
        lo = glm::min(lo, first.positions[i]);
        hi = glm::max(hi, first.positions[i]);
    }
    EXPECT_EQ(lo, Vec3(2, 0, 2));
    // The second tile starts at 10, its quad at 12, and the quad ends 1 unit further on.
    EXPECT_EQ(hi, Vec3(13, 0, 13));
}
