#include "game/scene/CityTiles.h"

#include "game/scene/CityMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

CityTiles::CityTiles(glm::vec2 boundsMin, glm::vec2 boundsMax, float tileSize)
    : min_(boundsMin), size_(tileSize),
      columns_(std::max(1, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / tileSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil((boundsMax.y - boundsMin.y) / tileSize)))),
      tiles_(static_cast<std::size_t>(columns_ * rows_)) {}

CityTiles::Tile& CityTiles::At(glm::vec2 point) {
    const int c = std::clamp(static_cast<int>(std::floor((point.x - min_.x) / size_)), 0, columns_ - 1);
    const int r = std::clamp(static_cast<int>(std::floor((point.y - min_.y) / size_)), 0, rows_ - 1);
    return tiles_[static_cast<std::size_t>(r * columns_ + c)];
}

namespace {

void AddCollider(GameObject& object, CollisionMesh&& triangles, std::shared_ptr<const PhysicsMaterial> material) {
    if (triangles.indices.empty()) return;
    auto* collider = object.AddComponent<MeshCollider>();
    collider->SetMaterial(std::move(material));
    collider->SetMesh(std::make_shared<const CollisionMesh>(std::move(triangles)));
}

} // namespace

void CityTiles::Build(Transform& parent, const CityMaterials& m) {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            Tile& tile = tiles_[static_cast<std::size_t>(r * columns_ + c)];
            if (tile.streets.Empty() && tile.buildings.Empty()) continue;
            const std::string name = "Tile " + std::to_string(c) + "," + std::to_string(r);
            GameObject* streets = GameObject::Create(name + " Streets", &parent);
            tile.streets.AttachRenderer(*streets, {m.road, m.paving}, false);
            AddCollider(*streets, std::move(tile.roadCollider), m.asphalt);
            AddCollider(*streets, std::move(tile.pavingCollider), m.pavement);
            GameObject* buildings = GameObject::Create(name + " Buildings", &parent);
            tile.buildings.AttachRenderer(*buildings, {m.facade, m.litWindows}, true);
            AddCollider(*buildings, std::move(tile.buildingCollider), m.hard);
            tile = Tile(); // the meshes live on in the renderers and colliders
        }
}
