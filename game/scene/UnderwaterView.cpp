/*
 * Swaps the view to underwater and back as the main camera enters and leaves the boxes. LateUpdate
 * decides each frame; Dive saves the settings before changing them and Surface restores them, so
 * the two must alternate. The under_ flag makes a repeated Surface do nothing, which OnDisable
 * relies on.
 */
#include "game/scene/UnderwaterView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <glm/common.hpp>

using namespace engine;

namespace {

Renderer* RendererOf(const GameObject& o) { return o.engine().GetSystem<Renderer>(); }

} // namespace

// Tested on the boxes alone: a physics query at the camera would look through every collider of
// the city around it each frame.
bool UnderwaterView::Inside(const Vec3& at) const {
    // In the object's own space the boxes are axis-aligned, so a rotated sea needs no extra work;
    // a size of 10 reaches 5 either side of the centre.
    const Vec3 local = transform().InverseTransformPoint(at);
    for (const Ref<BoxCollider>& box : boxes_) {
        if (!box || !box->Enabled()) continue;
        const Vec3 offset = glm::abs(local - box->Center());
        const Vec3 half = box->Size() * 0.5f;
        if (offset.x <= half.x && offset.y <= half.y && offset.z <= half.z) return true;
    }
    return false;
}

void UnderwaterView::Start() {
    for (BoxCollider* box : gameObject().GetComponents<BoxCollider>()) boxes_.emplace_back(box);
}

void UnderwaterView::LateUpdate() {
    Camera* camera = Camera::Main();
    const bool inside = camera && Inside(camera->transform().Position());
    if (inside && under_ && camera_.get() == camera) return;
    // Also reached when the main camera changes while under: the old one gets its colour back
    // before the new one's is saved.
    Surface();
    if (inside) Dive(*camera);
}

void UnderwaterView::Dive(Camera& camera) {
    under_ = true;
    camera_ = &camera;
    background_ = camera.backgroundColor;
    camera.backgroundColor = color;
    Renderer* renderer = RendererOf(gameObject());
    if (!renderer) return;
    RenderSettings& s = renderer->Settings();
    above_ = s;
    s.fog = true;
    s.fogColor = color;
    s.fogStart = 0.0f;
    s.fogEnd = visibility;
    s.skybox = nullptr;
}

void UnderwaterView::Surface() {
    if (!under_) return;
    under_ = false;
    if (camera_) camera_->backgroundColor = background_;
    camera_ = nullptr;
    Renderer* renderer = RendererOf(gameObject());
    if (renderer && above_) {
        // Only what Dive changed is put back, so shadow or ambient changes made meanwhile survive.
        RenderSettings& s = renderer->Settings();
        s.fog = above_->fog;
        s.fogColor = above_->fogColor;
        s.fogStart = above_->fogStart;
        s.fogEnd = above_->fogEnd;
        s.skybox = above_->skybox;
    }
    above_.reset();
}
