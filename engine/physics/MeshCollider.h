#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace engine {

// A collider from a mesh: its convex hull when convex, otherwise the triangles themselves. A
// triangle mesh only stands still: on a body it is replaced by its convex hull (with a warning).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool onBody) const override;
    float Volume(const Vec3& scale) const override;

    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

} // namespace engine
