#pragma once
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/LiveSet.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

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

    static const std::vector<MeshRenderer*>& AllRenderers() { return LiveSet<MeshRenderer>::Items(); }
    void OnEnable() override { LiveSet<MeshRenderer>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<MeshRenderer>::Erase(liveEntry_); }

private:
    friend class LiveSet<MeshRenderer>;
    friend class SceneView;
    LiveSet<MeshRenderer>::Entry liveEntry_;
    uint64_t hiddenByLodInView_ = 0; // a view's number while a level-of-detail group hides it there
};

} // namespace engine
