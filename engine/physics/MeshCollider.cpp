/*
 * Builds the Bullet shape for a mesh: a convex hull, or a triangle shape that carries its own copy
 * of the mesh data. Scale is multiplied into the points, so a new scale needs a new shape. The
 * setters end in ShapeChanged when they change an input, and Volume gives the physics world a
 * weight for the centre of mass.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

namespace {

// Bullet reads a triangle mesh from arrays it does not own: the shape keeps them.
struct MeshArrays {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Must stay declared after the two vectors: members initialise in declaration order, and this
    // one takes pointers into both.
    btTriangleIndexVertexArray array;
    MeshArrays(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)), indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(btScalar)) {}
};

// MeshArrays comes first among the bases, so the arrays exist before the Bullet shape builds its
// tree from them, and are destroyed after it.
struct TriangleMeshShape : private MeshArrays, public btBvhTriangleMeshShape {
    TriangleMeshShape(std::vector<btScalar> v, std::vector<int> i)
        : MeshArrays(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};

} // namespace

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale, bool onBody) const {
    if (!mesh_ || mesh_->vertices.empty()) return nullptr;
    const auto& verts = mesh_->vertices;
    if (convex_ || onBody) {
        if (!convex_)
            Log::Warning("MeshCollider on '", gameObject().Name(), "': a moving mesh collider uses its convex hull");
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : verts) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        return hull;
    }
    std::vector<int> indices;
    indices.reserve(mesh_->indices.size());
    // Stepping by whole triples drops a leftover index or two: with 7 indices the loop runs at 0
    // and 3 and ignores the last.
    for (size_t t = 0; t + 2 < mesh_->indices.size(); t += 3) {
        std::uint32_t a = mesh_->indices[t], b = mesh_->indices[t + 1], c = mesh_->indices[t + 2];
        if (a >= verts.size() || b >= verts.size() || c >= verts.size()) continue; // skip bad triangles
        indices.insert(indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (indices.empty()) return nullptr;
    std::vector<btScalar> scaled;
    scaled.reserve(verts.size() * 3);
    for (const Vec3& v : verts) scaled.insert(scaled.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    return std::make_unique<TriangleMeshShape>(std::move(scaled), std::move(indices));
}

// The volume of the scaled bounding box, not of the mesh itself: points spanning 2 x 1 x 3 at
// scale (1, 2, 1) give 12.
float MeshCollider::Volume(const Vec3& scale) const {
    if (!mesh_ || mesh_->vertices.empty()) return 0.0f;
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& v : mesh_->vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    Vec3 e = hi - lo;
    return e.x * e.y * e.z;
}

} // namespace engine
