/*
 * Gathers triangles into one vertex and index list per material slot, then joins the slots into a
 * single mesh with one submesh for each slot in use. Indices inside a slot count from that slot's
 * own first vertex and are shifted when slots are joined, so mergers can be filled separately and
 * combined with Append. Finish and AttachRenderer leave the merger unchanged. The free functions
 * at the end collect plain triangles for collision meshes with the same shifting of indices.
 */
#include "game/scene/MeshMerger.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

// The four lists grow together, so one index addresses a vertex in all of them; the index of the
// new vertex is returned.
uint32_t MeshMerger::Vertex(Slot& s, const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& c) {
    s.positions.push_back(p);
    s.normals.push_back(n);
    s.uvs.push_back(uv);
    s.colors.push_back(c);
    return static_cast<uint32_t>(s.positions.size() - 1);
}

void MeshMerger::Triangle(Slot& s, uint32_t a, uint32_t b, uint32_t c, const Vec3& normal) {
    // The cross product gives the side the triangle faces as wound. For a (0,0,0), b (1,0,0), c
    // (0,0,1) it is (0,-1,0); against an upward normal the dot product is -1, so b and c change
    // places.
    const Vec3 facing = glm::cross(s.positions[b] - s.positions[a], s.positions[c] - s.positions[a]);
    if (glm::dot(facing, normal) < 0.0f) std::swap(b, c);
    s.indices.insert(s.indices.end(), {a, b, c});
}

// The slot must be below the count given to the constructor, and the shape needs a normal and a uv
// for each position.
void MeshMerger::Add(int slot, const MeshData& shape, const Mat4& placement, const Vec4& color) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // Taken before the new vertices go in, since the shape's own indices start at 0.
    const uint32_t base = static_cast<uint32_t>(s.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling. With x doubled,
    // normal (1,1,0) becomes (0.5,1,0), still square to the edge (1,-1,0), now (2,-1,0). The
    // placement must be invertible, so no axis may be scaled to zero.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(placement)));
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        s.positions.push_back(Vec3(placement * Vec4(shape.positions[i], 1.0f)));
        s.normals.push_back(glm::normalize(normalMatrix * shape.normals[i]));
        s.uvs.push_back(shape.uvs[i]);
        s.colors.push_back(color);
    }
    // A mirroring placement turns the faces inside out; keep them facing their normals.
    const bool mirrored = glm::determinant(Mat3(placement)) < 0.0f;
    // Under mirroring, triangle 0, 1, 2 is stored as 0, 2, 1. Indices left over after the last
    // full triangle are dropped.
    for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
        s.indices.push_back(base + shape.indices[i]);
        s.indices.push_back(base + shape.indices[mirrored ? i + 2 : i + 1]);
        s.indices.push_back(base + shape.indices[mirrored ? i + 1 : i + 2]);
    }
}

// Splits along the diagonal from corner 0 to corner 2, which works only if the corners go around
// the quad.
void MeshMerger::AddQuad(int slot, const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                         const Vec3& normal, const Vec4& color) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex(s, corners[i], normal, uvs[i], color);
    Triangle(s, v[0], v[1], v[2], normal);
    Triangle(s, v[0], v[2], v[3], normal);
}

void MeshMerger::AddGroundPolygon(int slot, const std::vector<Vec3>& outline, float uvScale, const Vec4& color) {
    if (outline.size() < 3) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // Corners in a line give a zero cross product, so later corners are tried. For (0,0,0),
    // (1,0,0), (2,0,0), (2,0,2) the fourth gives (0,-2,0), which is normalized and then flipped to
    // face up.
    Vec3 normal = glm::cross(outline[1] - outline[0], outline[2] - outline[0]);
    for (std::size_t i = 3; i < outline.size() && glm::length(normal) < 1e-6f; ++i)
        normal = glm::cross(outline[1] - outline[0], outline[i] - outline[0]);
    // An outline with no usable area direction falls back to straight up instead of dividing by
    // zero.
    normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : kUp;
    if (normal.y < 0.0f) normal = -normal;
    const uint32_t first = static_cast<uint32_t>(s.positions.size());
    for (const Vec3& p : outline) Vertex(s, p, normal, Vec2(p.x, p.z) * uvScale, color);
    // A fan around the first corner, hence the need for a convex outline: five corners give three
    // triangles.
    for (uint32_t i = 1; i + 1 < outline.size(); ++i) Triangle(s, first, first + i, first + i + 1, normal);
}

namespace {

// A slot's vertices and triangles after what `to` (a slot or a mesh) holds already.
template <class To, class From> void AppendGeometry(To& to, const From& from) {
    // Must be read before the inserts: if four vertices are already held, incoming index 2 becomes
    // 6.
    const uint32_t base = static_cast<uint32_t>(to.positions.size());
    to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
    to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    to.uvs.insert(to.uvs.end(), from.uvs.begin(), from.uvs.end());
    to.colors.insert(to.colors.end(), from.colors.begin(), from.colors.end());
    for (uint32_t index : from.indices) to.indices.push_back(base + index);
}

} // namespace

// The other merger must be a different object, because a vector cannot insert its own range into
// itself. Slots beyond the shorter of the two lists are left out.
void MeshMerger::Append(const MeshMerger& other) {
    for (std::size_t i = 0; i < slots_.size() && i < other.slots_.size(); ++i) AppendGeometry(slots_[i], other.slots_[i]);
}

bool MeshMerger::Empty() const { return VertexCount() == 0; }

std::size_t MeshMerger::VertexCount() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.positions.size();
    return n;
}

MeshMerger::Merged MeshMerger::Finish(const std::vector<std::shared_ptr<Material>>& materials) const {
    Merged out;
    out.mesh = std::make_shared<Mesh>();
    Mesh& mesh = *out.mesh;
    const std::size_t vertices = VertexCount();
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uvs.reserve(vertices);
    mesh.colors.reserve(vertices);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        // Unused slots are skipped in both lists, so submesh k matches out.materials[k], not slot
        // k. With slots 0 and 2 filled, submesh 1 has materials[2].
        if (s.indices.empty()) continue;
        const uint32_t firstIndex = static_cast<uint32_t>(mesh.indices.size());
        AppendGeometry(mesh, s);
        mesh.submeshes.push_back({firstIndex, static_cast<uint32_t>(s.indices.size())});
        out.materials.push_back(materials[i]);
    }
    mesh.MarkChanged();
    return out;
}

void MeshMerger::AttachRenderer(GameObject& object, const std::vector<std::shared_ptr<Material>>& materials,
                                bool castShadows) const {
    // Without geometry Finish returns no materials, and front() below needs at least one.
    if (Empty()) return;
    Merged merged = Finish(materials);
    auto* renderer = object.AddComponent<MeshRenderer>(std::move(merged.mesh), merged.materials.front());
    // The list is moved only after front() has been read from it.
    renderer->materials = std::move(merged.materials);
    renderer->castShadows = castShadows;
    renderer->SetStatic(true);
}

void AddTriangles(CollisionMesh& mesh, const MeshData& shape, const Mat4& placement) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (const Vec3& p : shape.positions) mesh.vertices.push_back(Vec3(placement * Vec4(p, 1.0f)));
    for (uint32_t i : shape.indices) mesh.indices.push_back(base + i);
}

void AddBoxTriangles(CollisionMesh& mesh, const Vec3& center, const Vec3& size, float yaw) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const Quat turn = AngleAxis(yaw, kUp);
    const Vec3 h = size * 0.5f;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is therefore
    // +x, -y, +z, and the face table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        mesh.vertices.push_back(center + turn * corner);
    }
    // Two triangles per side; a static triangle mesh collides from both sides, so winding is free.
    static constexpr uint32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Each face lists its corners going around, so {0, 1, 3, 2} becomes triangles 0-1-3 and 0-3-2.
    for (const auto& f : kFaces) mesh.indices.insert(mesh.indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}
