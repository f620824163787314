/*
 * Drives one frame from the current engine's objects to the window. Render paints the UI draw
 * list, builds one SceneView per camera in depth order, sums their figures into stats_, then hands
 * the views, the sun and the UI geometry to GpuRenderer. Cameras, lights and particle systems come
 * from lists that may span several engines, so each loop keeps those of the current one. UI
 * gathers in screenUi_ and worldUi_ until the end of Render resets both, so it must be added again
 * for the next frame.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <ctime>

namespace engine {

namespace {

// CPU time of this thread: waiting for the GPU (or, with software GL, for its raster threads) is not counted.
double ThreadCpuMs() {
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

} // namespace

// A null or headless window leaves gpu_ null and still gives a working renderer; Render tests gpu_
// before it touches the window.
std::unique_ptr<Renderer> Renderer::Create(Window* window, const std::string& shaderFolder) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = window;
    if (window && !window->Headless()) {
        r->gpu_ = GpuRenderer::Create(shaderFolder.empty() ? (AssetRegistry::DefaultRoot() / "shaders").string()
                                                           : shaderFolder);
        if (!r->gpu_) return nullptr;
    }
    return r;
}

int Renderer::ScreenWidth() const { return window_ ? window_->Width() : 1280; }
int Renderer::ScreenHeight() const { return window_ ? window_->Height() : 720; }

// Takes the next entry of a pool that grows on demand. Entries are held by pointer, so a list
// handed out earlier stays valid when the vector reallocates. After Render the same entry is
// cleared and given to a later caller, so the reference must not be kept beyond the frame.
UiGeometry& Renderer::AddWorldUi(const Mat4& canvasToWorld) {
    if (worldUiUsed_ == worldUi_.size()) worldUi_.push_back(std::make_unique<WorldUi>());
    WorldUi& ui = *worldUi_[worldUiUsed_++];
    ui.matrix = canvasToWorld;
    ui.list.Clear();
    return ui.list;
}

void Renderer::BeginFrame() {
    if (Engine* engine = Engine::CurrentOrNull())
        if (UiSystem* ui = engine->GetSystem<UiSystem>()) ui->SetScreenSize(Vec2(ScreenWidth(), ScreenHeight()));
}

void Renderer::EndOfFrameUpdate() {
    const Engine* engine = Engine::CurrentOrNull();
    float dt = Time::deltaTime();
    for (ParticleSystem* p : ParticleSystem::AllSystems())
        if (&p->gameObject().engine() == engine) p->Simulate(dt);
}

void Renderer::Render() {
    double start = ThreadCpuMs();
    Engine* engine = Engine::CurrentOrNull();
    if (engine)
        if (const UiSystem* ui = engine->GetSystem<UiSystem>()) uiPainter_.Paint(ui->DrawList(), *this);
    const double uiMs = ThreadCpuMs() - start;
    FrameSizes sizes;
    sizes.screenWidth = std::max(ScreenWidth(), 1);
    sizes.screenHeight = std::max(ScreenHeight(), 1);
    // The clamp bounds the cost of a bad setting, and adding 0.5 rounds to the nearest pixel: 1280
    // x 720 at 0.75 gives 960 x 540.
    float scale = Mathf::Clamp(settings_.renderScale, 0.1f, 2.0f);
    sizes.renderWidth = std::max(1, int(float(sizes.screenWidth) * scale + 0.5f));
    sizes.renderHeight = std::max(1, int(float(sizes.screenHeight) * scale + 0.5f));

    std::vector<const Camera*> cameras;
    for (const Camera* c : Camera::AllCameras())
        if (&c->gameObject().engine() == engine) cameras.push_back(c);
    // The stable sort keeps cameras of equal depth in their listed order, so they do not swap from
    // frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The strongest shining directional light becomes the sun; on equal intensity the first one
    // listed stays.
    const Light* sun = nullptr;
    for (const Light* l : Light::AllLights())
        if (&l->gameObject().engine() == engine && l->type == LightType::Directional && l->Shines(settings_.night) &&
            (!sun || l->intensity > sun->intensity))
            sun = l;

    // Views are reused by position, and Build clears what the last frame left in them.
    views_.resize(cameras.size());
    stats_ = {};
    stats_.cameras = int(cameras.size());
    stats_.uiItems = screenUi_.ItemCount();
    stats_.uiMs = uiMs;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera& c = *cameras[i];
        // rect.z and rect.w are the view's width and height as fractions of the render size; a
        // zero height falls back to an aspect of 1.
        float w = c.rect.z * float(sizes.renderWidth), h = c.rect.w * float(sizes.renderHeight);
        SceneView& v = views_[i];
        v.Build(c, h > 0 ? w / h : 1.0f, settings_, sun);
        stats_.batches += int(v.opaque.size() + v.transparent.size());
        stats_.shadowBatches += int(v.shadowCasters.size());
        for (const auto* batches : {&v.opaque, &v.transparent})
            for (const DrawBatch& b : *batches) stats_.instances += int(b.instanceCount);
        stats_.visibleRenderers += v.visibleRenderers;
        stats_.culledRenderers += v.culledRenderers;
        stats_.lines += int(v.lines.size());
        for (const ParticleSystem* p : v.particles) stats_.particles += p->ParticleCount();
    }
    std::vector<const WorldUi*> worldUi;
    for (size_t i = 0; i < worldUiUsed_; ++i) {
        worldUi.push_back(worldUi_[i].get());
        stats_.uiItems += worldUi_[i]->list.ItemCount();
    }

    // Skipped frames still have their views and figures, with drawCalls left at 0, and still reach
    // the UI reset below.
    if (gpu_ && drawOnlyScreenshots_ && screenshotPath_.empty()) {
        stats_.submitMs = ThreadCpuMs() - start;
    } else if (gpu_) {
        if (text_) text_->SyncPages();
        sizes.drawableWidth = window_->DrawableWidth();
        sizes.drawableHeight = window_->DrawableHeight();
        sizes.viewport = window_->Viewport();
        stats_.drawCalls = gpu_->DrawFrame(views_, settings_, sun, screenUi_, worldUi, sizes);
        stats_.submitMs = ThreadCpuMs() - start;
        // The pixels are read before the swap, since the back buffer's content is undefined after
        // it. Clearing the path makes one request write one file.
        if (!screenshotPath_.empty()) {
            WritePng(screenshotPath_, sizes.drawableWidth, sizes.drawableHeight,
                     gpu_->ReadPixels(sizes.drawableWidth, sizes.drawableHeight));
            screenshotPath_.clear();
        }
        window_->SwapBuffers();
    } else {
        stats_.submitMs = ThreadCpuMs() - start;
        if (!screenshotPath_.empty()) {
            Log::Warning("Renderer: no screenshot without a GPU (", screenshotPath_, ")");
            screenshotPath_.clear();
        }
    }
    // This must follow DrawFrame, which reads these lists. Resetting the count alone keeps the
    // world UI entries allocated for reuse.
    screenUi_.Clear();
    worldUiUsed_ = 0;
}

} // namespace engine
