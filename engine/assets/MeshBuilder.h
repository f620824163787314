#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/assets/MeshData.h"

#include <vector>

namespace engine {

// Procedural meshes, so content can describe shapes without an art pipeline. Every shape is
// centred on the origin. Bad parameters throw std::invalid_argument.
class MeshBuilder {
public:
    // A box of the given full size, one flat face per side (UVs 0..1 on each face).
    static MeshData Box(const Vec3& size);
    // A box whose edges and corners are cut off by `bevel` (flat chamfers).
    static MeshData BevelledBox(const Vec3& size, float bevel);
    // A capped cylinder around the Y axis, smooth sides.
    static MeshData Cylinder(float radius, float height, int segments);
    // A flat outline in the XY plane (a simple polygon, either winding), extruded along Z by depth.
    static MeshData Extrusion(const std::vector<Vec2>& outline, float depth);
    // A profile of (radius, y) points from bottom to top, turned around the Y axis; the surface
    // faces away from the axis.
    static MeshData Lathe(const std::vector<Vec2>& profile, int segments);

    // A shape described in content:
    //   {"shape": "box", "size": [x, y, z]}            {"shape": "bevelledBox", "size": [..], "bevel": b}
    //   {"shape": "cylinder", "radius": r, "height": h, "segments": n}
    //   {"shape": "extrusion", "outline": [[x, y], ...], "depth": d}
    //   {"shape": "lathe", "profile": [[r, y], ...], "segments": n}
    // Problems throw an AssetError naming the place.
    static MeshData FromDescription(FieldReader& r);
};

} // namespace engine
