/*
 * Keeps a renderer filed in the live set and in RendererIndex while it is enabled, and works out
 * its world box. Whatever changes how it is filed, its static flag or an origin shift, erases the
 * entry first and inserts it again only if the component is active.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    materials.push_back(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    // The function returns a reference, so the empty case needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.push_back(std::move(material));
    else materials.front() = std::move(material);
}

void MeshRenderer::SetStatic(bool on) {
    if (on == static_) return;
    // Erased before the flag flips, so the index still sees the state the renderer was filed
    // under.
    RendererIndex::Erase(*this);
    static_ = on;
    if (IsActiveAndEnabled()) RendererIndex::Insert(*this);
}

void MeshRenderer::OnEnable() {
    engine_ = &gameObject().engine();
    LiveSet<MeshRenderer>::Insert(this, liveEntry_);
    RendererIndex::Insert(*this);
}

void MeshRenderer::OnDisable() {
    LiveSet<MeshRenderer>::Erase(liveEntry_);
    RendererIndex::Erase(*this);
}

void MeshRenderer::OnOriginShift(const Vec3&) {
    if (!static_) return;
    // Into the cell it stands in now.
    RendererIndex::Erase(*this);
    if (IsActiveAndEnabled()) RendererIndex::Insert(*this);
}

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh the box has no size and sits at the object's position.
    if (!mesh) return {transform().Position(), Vec3(0.0f)};
    return mesh->LocalBounds().Transformed(transform().LocalToWorldMatrix());
}

} // namespace engine
