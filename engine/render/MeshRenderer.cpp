#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    materials.push_back(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.push_back(std::move(material));
    else materials.front() = std::move(material);
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {transform().Position(), Vec3(0.0f)};
    return mesh->LocalBounds().Transformed(transform().LocalToWorldMatrix());
}

} // namespace engine
