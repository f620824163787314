#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/LiveSet.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererIndex.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;
class RigidBody;

// Draws a mesh at its object's transform. Submesh i uses materials[i] (the last material when
// there are fewer). Renderers sharing a mesh and a material are drawn together in one call.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Bounds WorldBounds() const;

    // A static renderer stands where it was enabled, with its mesh (the floating origin's shifts
    // aside): views find it by its cell of the ground instead of looking at it every frame. To
    // move it or change its mesh, turn it back first.
    bool IsStatic() const { return static_; }
    void SetStatic(bool on);

    static const std::vector<MeshRenderer*>& AllRenderers() { return LiveSet<MeshRenderer>::Items(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnOriginShift(const Vec3& move) override;

private:
    friend class LiveSet<MeshRenderer>;
    friend class RendererIndex;
    friend class SceneView;
    bool static_ = false;
    // Read by every view for every renderer it visits: kept here, beside the mesh, so a view need
    // not reach into the object.
    const Engine* engine_ = nullptr; // the object's, once enabled
    uint64_t hiddenByLodInView_ = 0; // a view's number while a level-of-detail group hides it there
    RendererIndex::Slot indexSlot_;
    LiveSet<MeshRenderer>::Entry liveEntry_;
    // Where the views drew it last, kept while its transform and mesh stay as they were; a copy
    // starts without.
    struct DrawnPose {
        DrawnPose() = default;
        DrawnPose(const DrawnPose&) {}
        DrawnPose& operator=(const DrawnPose&) { return *this; }
        uint32_t transformVersion = 0;
        uint64_t meshId = 0;
        uint32_t meshVersion = 0;
        Ref<const RigidBody> body; // the interpolating body it moves with, if any
        bool interpolated = false;  // matrix holds that body's in-between pose
        Mat4 matrix{1.0f};
        Bounds box;
    };
    DrawnPose drawn_; // a static renderer's is kept until it is indexed again
};

} // namespace engine
