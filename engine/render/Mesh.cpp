/*
 * Holds mesh geometry and builds planes and spheres. Each mesh has its own id and a version, by
 * which users such as GpuResources notice changes. Code that edits the public arrays must call
 * MarkChanged afterwards, as the builders here do, or the bounds and any uploaded copy stay out of
 * date.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {

// Atomic, so meshes created on different threads still get different ids.
std::atomic<uint64_t> g_nextMeshId{1};

// One quad seen from outside: right and up are half its width and height as the viewer sees them.
void AddFace(Mesh& m, const Vec3& center, const Vec3& right, const Vec3& up, const Vec3& normal, const Vec2& uvScale) {
    auto base = uint32_t(m.positions.size());
    // Bottom left, top left, top right, bottom right as the viewer sees them, so both triangles
    // below wind clockwise from outside.
    const Vec3 corners[4] = {center - right - up, center - right + up, center + right + up, center + right - up};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uvs[i] * uvScale);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

} // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

// A copy takes a new id, because sharing one would make two meshes compete for the same cached GPU
// buffers.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), uvs(other.uvs), colors(other.colors),
      indices(other.indices), submeshes(other.submeshes), id_(g_nextMeshId++), bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colors = other.colors;
    indices = other.indices;
    submeshes = other.submeshes;
    // Assignment keeps this mesh's id and raises its version, so buffers cached under that id are
    // refreshed.
    MarkChanged();
    return *this;
}

void Mesh::MarkChanged() {
    ++version_;
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

SubMesh Mesh::GetSubMesh(int index) const {
    // Without submeshes the whole index list is the one part, whatever index is asked for.
    // Otherwise index must be in range, as it is not checked.
    if (submeshes.empty()) return {0, uint32_t(indices.size())};
    return submeshes[size_t(index)];
}

std::shared_ptr<Mesh> Mesh::FromData(const MeshData& data) {
    auto m = std::make_shared<Mesh>();
    m->positions = data.positions;
    m->normals = data.normals;
    m->uvs = data.uvs;
    m->indices = data.indices;
    for (const IndexRange& r : data.submeshes) m->submeshes.push_back({r.first, r.count});
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, float tiles) {
    auto m = std::make_shared<Mesh>();
    // Right is +X and up is +Z, so the face looks along +Y. A width of 10 spans x from -5 to 5,
    // and tiles repeats the texture that often along both sides.
    AddFace(*m, Vec3(0.0f), {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, {0, 1, 0}, {tiles, tiles});
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const float pi = 3.14159265358979f;
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float polar = v * pi; // 0 at the top
        // The last column repeats the first one's positions with u at 1 instead of 0, so the
        // texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float azimuth = u * 2.0f * pi;
            Vec3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({u, 1.0f - v});
        }
    }
    // Each row holds segments + 1 vertices: with 8 segments, ring 2, segment 3 is vertex 21.
    auto at = [&](int r, int s) { return uint32_t(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At the poles a whole row meets in one point, so one triangle of each quad there has
            // practically no area.
            for (uint32_t i : {a, c, b, a, d, c}) m->indices.push_back(i);
        }
    m->MarkChanged();
    return m;
}

} // namespace engine
