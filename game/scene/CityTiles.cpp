/*
 * Collects the city's static geometry in a grid of tiles and turns it into colliders and
 * renderers. Callers fetch a tile by a point, append to its meshes, and call Build once when
 * everything is in. Build makes the colliders tile by tile but merges the visible meshes block by
 * block, and it clears each tile as it goes, so geometry added later needs another Build.
 */
#include "game/scene/CityTiles.h"

#include "game/scene/CityMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

// Rounding up keeps the partly filled last tile: 1200 across at a tile size of 500 gives 2.4, so 3
// columns. There is at least one column and row, so At has a tile even for empty bounds.
CityTiles::CityTiles(glm::vec2 boundsMin, glm::vec2 boundsMax, float tileSize)
    : min_(boundsMin), size_(tileSize),
      columns_(std::max(1, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / tileSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil((boundsMax.y - boundsMin.y) / tileSize)))),
      tiles_(static_cast<std::size_t>(columns_ * rows_)) {}

CityTiles::Tile& CityTiles::At(glm::vec2 point) {
    // With min 0, size 500 and 3 columns, x = 740 falls in column 1, while 1600 gives 3 and is
    // clamped to 2.
    const int c = std::clamp(static_cast<int>(std::floor((point.x - min_.x) / size_)), 0, columns_ - 1);
    const int r = std::clamp(static_cast<int>(std::floor((point.y - min_.y) / size_)), 0, rows_ - 1);
    return tiles_[static_cast<std::size_t>(r * columns_ + c)];
}

namespace {

// Takes the triangles over, leaving the caller's mesh moved from. An empty mesh adds no component.
void AddCollider(GameObject& object, CollisionMesh&& triangles, std::shared_ptr<const PhysicsMaterial> material) {
    if (triangles.indices.empty()) return;
    auto* collider = object.AddComponent<MeshCollider>();
    collider->SetMaterial(std::move(material));
    collider->SetMesh(std::make_shared<const CollisionMesh>(std::move(triangles)));
}

} // namespace

void CityTiles::Build(Transform& parent, const CityMaterials& m) {
    for (int br = 0; br < rows_; br += kBlockTiles)
        for (int bc = 0; bc < columns_; bc += kBlockTiles) {
            MeshMerger streets{kStreetSlots}, buildings{kBuildingSlots};
            // The min trims blocks at the far edge: with 3 rows the block starting at row 2 holds
            // that row alone.
            for (int r = br; r < std::min(br + kBlockTiles, rows_); ++r)
                for (int c = bc; c < std::min(bc + kBlockTiles, columns_); ++c) {
                    Tile& tile = tiles_[static_cast<std::size_t>(r * columns_ + c)];
                    streets.Append(tile.streets);
                    buildings.Append(tile.buildings);
                    const std::string name = "Tile " + std::to_string(c) + "," + std::to_string(r);
                    if (!tile.roadCollider.indices.empty() || !tile.pavingCollider.indices.empty()) {
                        GameObject* ground = GameObject::Create(name + " Streets", &parent);
                        AddCollider(*ground, std::move(tile.roadCollider), m.asphalt);
                        AddCollider(*ground, std::move(tile.pavingCollider), m.pavement);
                    }
                    if (!tile.buildingCollider.indices.empty())
                        AddCollider(*GameObject::Create(name + " Buildings", &parent), std::move(tile.buildingCollider), m.hard);
                    tile = Tile(); // the meshes live on in the colliders
                }
            const std::string name = "Block " + std::to_string(bc / kBlockTiles) + "," + std::to_string(br / kBlockTiles);
            // The materials stand in the order of the slots, kRoad then kPaving, and below kFacade
            // then kLitWindows.
            if (!streets.Empty()) streets.AttachRenderer(*GameObject::Create(name + " Streets", &parent), {m.road, m.paving}, false);
            if (!buildings.Empty())
                buildings.AttachRenderer(*GameObject::Create(name + " Buildings", &parent), {m.facade, m.litWindows}, true);
        }
}
