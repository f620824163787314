#pragma once
#include "game/scene/MeshMerger.h"

#include "engine/physics/CollisionMesh.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class Transform;
}
struct CityMaterials;

// The static geometry of the city cut into square tiles: the physics world gets one mesh collider
// per surface and tile, and a camera draws the blocks of 2 x 2 tiles in its view, each in one call
// per material (a street view sees most of the city: fewer, larger draws beat finer culling).
// Geometry goes to the tile holding the point it is added for.
class CityTiles {
public:
    enum StreetSlot { kRoad, kPaving, kStreetSlots };
    enum BuildingSlot { kFacade, kLitWindows, kBuildingSlots }; // walls, roofs and windows; the panes lit at night

    struct Tile {
        MeshMerger streets{kStreetSlots};     // flat: casts no shadows
        MeshMerger buildings{kBuildingSlots};
        engine::CollisionMesh roadCollider, pavingCollider, buildingCollider;
    };

    CityTiles(glm::vec2 boundsMin, glm::vec2 boundsMax, float tileSize);

    Tile& At(glm::vec2 point); // (x, z); points outside the bounds go to the nearest tile

    // Under parent: the static mesh colliders of each tile that holds any ("Tile c,r Streets",
    // "Tile c,r Buildings"), and the streets' and the buildings' renderers of each block ("Block c,r ...").
    void Build(engine::Transform& parent, const CityMaterials& materials);

private:
    static constexpr int kBlockTiles = 2; // a block's side in tiles

    glm::vec2 min_;
    float size_;
    int columns_, rows_;
    std::vector<Tile> tiles_;
};
