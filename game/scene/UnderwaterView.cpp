#include "game/scene/UnderwaterView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

Renderer* RendererOf(const GameObject& o) { return o.engine().GetSystem<Renderer>(); }

} // namespace

void UnderwaterView::LateUpdate() {
    Camera* camera = Camera::Main();
    const PhysicsWorld* world = PhysicsWorld::Current();
    bool inside = false;
    if (camera && world)
        for (const Collider* c : world->OverlapSphere(camera->transform().Position(), 0.05f, kAllLayers, QueryTriggers::Collide))
            inside |= &c->gameObject() == &gameObject();
    if (inside && under_ && camera_.get() == camera) return;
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
        RenderSettings& s = renderer->Settings();
        s.fog = above_->fog;
        s.fogColor = above_->fogColor;
        s.fogStart = above_->fogStart;
        s.fogEnd = above_->fogEnd;
        s.skybox = above_->skybox;
    }
    above_.reset();
}
