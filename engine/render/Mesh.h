#pragma once
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/assets/MeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A range of a mesh's indices drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangles in CPU memory; the renderer uploads them on first use and again after MarkChanged.
// Front faces wind clockwise seen from outside: for a triangle (a, b, c), cross(b - a, c - a)
// points out of the surface. normals, uvs and colours are optional (empty, or one per position).
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes; // empty: one submesh of every index

    // Call after editing the arrays: recomputes the bounds and has the renderer upload again.
    void MarkChanged();
    const Bounds& LocalBounds() const { return bounds_; }
    int SubMeshCount() const { return submeshes.empty() ? 1 : int(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

    // A mesh made by engine/assets (MeshBuilder: boxes, cylinders, extrusions, lathes).
    static std::shared_ptr<Mesh> FromData(const MeshData& data);
    // Shapes MeshBuilder does not make, centred on the origin. Flat on XZ, facing up, with the texture repeated tiles times across each side.
    static std::shared_ptr<Mesh> Plane(float width, float depth, float tiles = 1.0f);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);

private:
    uint64_t id_;
    uint32_t version_ = 1;
    Bounds bounds_;
};

} // namespace engine
