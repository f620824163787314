#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/assets/MeshData.h"

#include <vector>

namespace engine {

// One cross-section of a loft: a ring of points in the XY plane at a distance along Z.
struct LoftSection {
    float z = 0.0f;
    std::vector<Vec2> points;
    // Material of each ring edge on the way to the next section; empty: the loft's edge materials.
    std::vector<int> materials;
};

struct LoftOptions {
    // The points are the right half (x >= 0) from the bottom of the centre line to its top, and
    // the left half is their mirror image (materials and UVs mirrored too).
    bool mirror = false;
    // Neighbouring faces that meet at less than this many degrees share smooth normals; 0: flat.
    float smoothAngle = 0.0f;
    // Material of each ring edge (of the right half when mirrored); empty: all 0.
    std::vector<int> edgeMaterials;
    int capMaterial = 0;
};

// Procedural meshes, so content can describe shapes without an art pipeline. Every shape is
// centred on the origin. Bad parameters throw std::invalid_argument.
class MeshBuilder {
public:
    // A box of the given full size, one flat face per side (UVs 0..1 on each face).
    static MeshData Box(const Vec3& size);
    // A box whose edges and corners are cut off by `bevel` (flat chamfers).
    static MeshData BevelledBox(const Vec3& size, float bevel);
    // Round shapes have at most this many segments: far smoother than any screen shows, and a
    // bound on what a content file can make the game allocate.
    static constexpr int kMaxSegments = 1024;
    // A capped cylinder around the Y axis, smooth sides.
    static MeshData Cylinder(float radius, float height, int segments);
    // A flat outline in the XY plane (a simple polygon, either winding), extruded along Z by depth.
    static MeshData Extrusion(const std::vector<Vec2>& outline, float depth);
    // A profile of (radius, y) points from bottom to top, turned around the Y axis; the surface
    // faces away from the axis.
    static MeshData Lathe(const std::vector<Vec2>& profile, int segments);
    // A skin through cross-sections in order of Z (car bodies, hulls), closed by flat caps at
    // both ends. Every section has the same number of points, and points of a section may
    // coincide (a corner that is not there at that section); two sections may share a Z for a
    // step. Submesh i holds the faces of material i. UVs: u along Z, v around the ring (for a
    // mirrored ring, from the bottom of the centre line (0) to its top (1) on both halves).
    static MeshData Loft(const std::vector<LoftSection>& sections, const LoftOptions& options);

    // A shape described in content:
    //   {"shape": "box", "size": [x, y, z]}            {"shape": "bevelledBox", "size": [..], "bevel": b}
    //   {"shape": "cylinder", "radius": r, "height": h, "segments": n}
    //   {"shape": "extrusion", "outline": [[x, y], ...], "depth": d}
    //   {"shape": "lathe", "profile": [[r, y], ...], "segments": n}
    //   {"shape": "loft", "sections": [{"z": z, "points": [[x, y], ...], "materials": [..]}, ...],
    //    "mirror": true, "smooth": degrees, "materials": [edge materials], "capMaterial": m}
    // Problems throw an AssetError naming the place.
    static MeshData FromDescription(FieldReader& r);
};

} // namespace engine
