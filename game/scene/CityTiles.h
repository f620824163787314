#pragma once
#include "game/scene/MeshMerger.h"

#include "engine/physics/CollisionMesh.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class Transform;
}
struct CityMaterials;

// The static geometry of the city cut into square tiles, so a camera draws only the tiles in its
// view, each in one call per material, and the physics world gets one mesh collider per surface
// and tile. Geometry goes to the tile holding the point it is added for.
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

    // One object per tile that holds anything ("Tile c,r" under parent): the streets' and the
    // buildings' renderers and their static mesh colliders.
    void Build(engine::Transform& parent, const CityMaterials& materials);

private:
    glm::vec2 min_;
    float size_;
    int columns_, rows_;
    std::vector<Tile> tiles_;
};
