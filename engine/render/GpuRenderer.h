#pragma once
#include "engine/platform/Window.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/GpuResources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PostProcess.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiGeometry.h"

#include <GLES3/gl3.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Light;
struct RenderSettings;

// UI drawn inside the 3D view: positions in a plane (z = 0) that matrix places in the world.
struct WorldUi {
    Mat4 matrix{1.0f};
    UiGeometry list;
};

struct FrameSizes {
    int screenWidth = 0, screenHeight = 0;     // the UI's pixels
    int renderWidth = 0, renderHeight = 0;     // the 3D view's pixels (screen times render scale)
    int drawableWidth = 0, drawableHeight = 0; // the window's framebuffer
    PixelRect viewport;                        // where the screen goes in the framebuffer (from the top left)
};

// Draws prepared views, their post effects and the UI with OpenGL ES 3.0. Needs a current context.
class GpuRenderer {
public:
    // Null when a shader does not build (logged).
    static std::unique_ptr<GpuRenderer> Create(const std::string& shaderFolder);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // Views in drawing order. Returns the draw calls made.
    int DrawFrame(std::span<const SceneView> views, const RenderSettings& settings, const Light* sun,
                  const UiGeometry& screenUi, std::span<const WorldUi* const> worldUi, const FrameSizes& sizes);
    // The window's framebuffer as RGBA rows from the top.
    std::vector<uint8_t> ReadPixels(int width, int height) const;

private:
    GpuRenderer() = default;
    bool Init(const std::string& folder);
    void DrawView(const SceneView& view, const RenderSettings& settings, const Light* sun,
                  std::span<const WorldUi* const> worldUi, const RenderTarget& target);
    void DrawShadowMap(const SceneView& view, int size);
    void DrawBatches(const SceneView& view, const std::vector<DrawBatch>& batches, const RenderSettings& settings,
                     const Light* sun);
    // The batch's point and spot lights, into a lit program.
    void SetLights(GpuProgram& program, const SceneView& view, const DrawBatch& batch);
    void DrawSky(const SceneView& view, const Material& sky, const Light* sun);
    void DrawLines(const SceneView& view, const RenderSettings& settings);
    void DrawParticles(const SceneView& view, const RenderSettings& settings);
    // screen: null for a list inside the 3D view.
    void DrawUi(const UiGeometry& list, const Mat4& transform, const FrameSizes* screen);
    void BindInstances(uint32_t firstInstance);
    void SetFog(GpuProgram& program, const RenderSettings& settings, const Vec3& eye, bool additive);
    // The colours mirrored by reflective materials ("_Reflection").
    void SetSurroundings(GpuProgram& program, const RenderSettings& settings);
    void Draw(GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances);

    std::unique_ptr<GpuProgram> lit_, litShadowed_, unlit_, shadow_, sky_, particle_, line_, ui_;
    std::unique_ptr<GpuResources> resources_;
    std::unique_ptr<PostProcess> post_;
    RenderTarget targets_[2];
    GLuint instanceBuffer_ = 0;
    size_t instanceColorsAt_ = 0; // where the view's instance colours start in the buffer
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
    GLuint lineVao_ = 0, lineVertices_ = 0, lineIndices_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    int shadowMapSize_ = 0;
    std::vector<float> particleData_;
    std::vector<LineVertex> lineVertexData_;
    std::vector<uint32_t> lineIndexData_;
    int drawCalls_ = 0;
};

} // namespace engine
