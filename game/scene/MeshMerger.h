#pragma once
#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

// Static geometry gathered into one mesh with a submesh per material slot and a colour per
// vertex, so a whole area of the city draws in one call per material. Each face is wound to face
// the normal it is given.
class MeshMerger {
public:
    explicit MeshMerger(int slots) : slots_(static_cast<std::size_t>(slots)) {}

    // A shape made by MeshBuilder, placed by `placement`, tinted by `color`.
    void Add(int slot, const engine::MeshData& shape, const engine::Mat4& placement, const engine::Vec4& color);
    // A flat quad a, b, c, d (in order around it) facing `normal`.
    void AddQuad(int slot, const std::array<engine::Vec3, 4>& corners, const std::array<engine::Vec2, 4>& uvs,
                 const engine::Vec3& normal, const engine::Vec4& color);
    // A flat convex polygon facing up (any winding), textured by world x and z times uvScale.
    void AddGroundPolygon(int slot, const std::vector<engine::Vec3>& outline, float uvScale, const engine::Vec4& color);

    // Everything another merger holds, slot by slot (both have the same slots).
    void Append(const MeshMerger& other);

    bool Empty() const;
    std::size_t VertexCount() const;

    // One submesh per slot that holds geometry, with that slot's material (materials[slot]).
    struct Merged {
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<std::shared_ptr<engine::Material>> materials;
    };
    Merged Finish(const std::vector<std::shared_ptr<engine::Material>>& materials) const;
    // The finished mesh drawn by a static renderer on `object`; nothing when the merger is empty.
    void AttachRenderer(engine::GameObject& object, const std::vector<std::shared_ptr<engine::Material>>& materials,
                        bool castShadows) const;

private:
    struct Slot {
        std::vector<engine::Vec3> positions, normals;
        std::vector<engine::Vec2> uvs;
        std::vector<engine::Vec4> colors;
        std::vector<uint32_t> indices;
    };
    uint32_t Vertex(Slot& s, const engine::Vec3& p, const engine::Vec3& n, const engine::Vec2& uv, const engine::Vec4& c);
    static void Triangle(Slot& s, uint32_t a, uint32_t b, uint32_t c, const engine::Vec3& normal);

    std::vector<Slot> slots_;
};

// Boxes and triangles for static mesh colliders, in world space.
void AddBoxTriangles(engine::CollisionMesh& mesh, const engine::Vec3& center, const engine::Vec3& size, float yaw);
void AddTriangles(engine::CollisionMesh& mesh, const engine::MeshData& shape, const engine::Mat4& placement);
