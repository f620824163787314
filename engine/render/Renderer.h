#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/render/GpuRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneView.h"
#include "engine/render/TextPainter.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiListPainter.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Window;

struct RenderStats {
    int drawCalls = 0; // GPU draw calls (0 without a GPU)
    int batches = 0;   // mesh batches of every view, opaque and transparent
    int shadowBatches = 0; // mesh batches of the views' shadow passes (each one draw call too)
    int instances = 0; // meshes in those batches
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int particles = 0; // live particles of the systems drawn
    int lines = 0;
    int uiItems = 0;
    int cameras = 0;
    // CPU time of the rendering thread preparing and issuing the frame (up to the swap); time spent
    // waiting for the GPU is not counted.
    double submitMs = 0;
    double uiMs = 0; // of submitMs: painting the screen UI's draw list
};

// The engine's renderer. Each frame, after LateUpdate, it steps the particle systems; at render
// time it draws every enabled camera in depth order, their post effects, then the screen UI (the
// UI toolkit's draw list and what was added to ScreenUi), and presents the window. It tells the UI
// toolkit the screen size at the start of each frame. With no GPU (no window, or a headless one) it still steps particles and
// prepares each camera's view, so its figures and culling work in headless runs and tests.
class Renderer : public EngineSystem {
public:
    // Null when the GPU side cannot start (a shader does not build; logged). The shaders are read
    // from shaderFolder, by default the asset folder's shaders/.
    static std::unique_ptr<Renderer> Create(Window* window, const std::string& shaderFolder = "");

    void BeginFrame() override;
    void EndOfFrameUpdate() override;
    void Render() override;

    RenderSettings& Settings() { return settings_; }
    const RenderStats& Stats() const { return stats_; }
    // The views drawn last frame, one per camera in drawing order.
    const std::vector<SceneView>& Views() const { return views_; }
    bool HasGpu() const { return gpu_ != nullptr; }

    // The screen the UI lays itself out in (1280 x 720 without a window).
    int ScreenWidth() const;
    int ScreenHeight() const;
    // UI to draw this frame, over the 3D view; emptied once the frame is drawn.
    UiGeometry& ScreenUi() { return screenUi_; }
    // UI inside the 3D view this frame: positions in a plane (z = 0) placed by canvasToWorld,
    // drawn depth-tested behind what stands in front of it.
    UiGeometry& AddWorldUi(const Mat4& canvasToWorld);

    // Text for the UI: labels are drawn from this text engine's glyph atlas (owned by the caller).
    void SetTextEngine(TextEngine* text) { text_ = text ? std::make_unique<TextPainter>(*text) : nullptr; }
    TextPainter* Text() { return text_.get(); }

    // Writes the next frame, as presented, to a PNG file.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // Frames nobody looks at skip the GPU work: a run that only wants pictures (a test on software
    // GL) draws just the frames it writes.
    void SetDrawOnlyScreenshots(bool on) { drawOnlyScreenshots_ = on; }

private:
    Renderer() = default;

    Window* window_ = nullptr;
    std::unique_ptr<GpuRenderer> gpu_;
    RenderSettings settings_;
    RenderStats stats_;
    std::vector<SceneView> views_;
    UiGeometry screenUi_;
    std::vector<std::unique_ptr<WorldUi>> worldUi_; // kept between frames; lists handed out stay put
    size_t worldUiUsed_ = 0;
    std::unique_ptr<TextPainter> text_;
    UiListPainter uiPainter_;
    std::string screenshotPath_;
    bool drawOnlyScreenshots_ = false;
};

} // namespace engine
