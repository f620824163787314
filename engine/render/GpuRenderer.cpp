/*
 * Turns prepared views and UI lists into GL ES calls. DrawFrame takes each view through DrawView
 * into an offscreen target, runs post effects between views, sends the last result to the window
 * and lays the screen UI on top. Within a view, all instance data goes into one shared buffer
 * first; the shadow, opaque and transparent passes then point into it by instance index. GL state
 * carries over from pass to pass, so the order of the passes matters, and a pass that changes
 * state for itself either restores it or relies on the next one setting its own.
 */
#include "engine/render/GpuRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

// GL takes an offset into the bound buffer through a pointer parameter, hence the cast.
const void* ByteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// With no sun the colour is black, while the direction still has unit length.
Vec3 SunColor(const Light* sun) { return sun ? Vec3(sun->color) * sun->intensity : Vec3(0.0f); }
Vec3 SunDirection(const Light* sun) { return sun ? SafeNormalize(sun->Direction()) : Vec3(0.0f, -1.0f, 0.0f); }

} // namespace

// When Init fails, the destructor still runs on the half-built object. Its GL names are 0 by then,
// and GL ignores 0 on deletion.
std::unique_ptr<GpuRenderer> GpuRenderer::Create(const std::string& folder) {
    std::unique_ptr<GpuRenderer> r(new GpuRenderer());
    if (!r->Init(folder)) return nullptr;
    return r;
}

bool GpuRenderer::Init(const std::string& folder) {
    // The shader's array size comes from the same constant that sizes the arrays in SetLights, so
    // the two cannot drift apart.
    const std::string lights = "#define MAX_LIGHTS " + std::to_string(kMaxLightsPerDraw) + "\n";
    lit_ = GpuProgram::Load(folder, "mesh.vert", "mesh.frag", lights);
    litShadowed_ = GpuProgram::Load(folder, "mesh.vert", "mesh.frag", lights + "#define SHADOWS\n");
    unlit_ = GpuProgram::Load(folder, "mesh.vert", "mesh.frag", "#define UNLIT\n");
    shadow_ = GpuProgram::Load(folder, "shadow.vert", "shadow.frag");
    sky_ = GpuProgram::Load(folder, "sky.vert", "sky.frag");
    particle_ = GpuProgram::Load(folder, "particle.vert", "particle.frag");
    line_ = GpuProgram::Load(folder, "line.vert", "line.frag");
    ui_ = GpuProgram::Load(folder, "ui.vert", "ui.frag");
    post_ = PostProcess::Create(folder);
    // Checked before the buffers below are made, so a failed start leaves none behind.
    if (!lit_ || !litShadowed_ || !unlit_ || !shadow_ || !sky_ || !particle_ || !line_ || !ui_ || !post_) return false;

    // The name must exist before GpuResources is handed it.
    glGenBuffers(1, &instanceBuffer_);
    resources_ = std::make_unique<GpuResources>(instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    // Values for attributes a mesh leaves out.
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    // These are context state and not part of a vertex array object, so setting them once is
    // enough.
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    // A unit square around the origin in triangle strip order: two bottom corners, then two top
    // ones.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // A particle is 12 floats (48 bytes), read as three vec4 at bytes 0, 16 and 32. The layout
    // must match the item array in DrawParticles. Divisor 1 steps these once per particle, while
    // the corners step per vertex.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float), ByteOffset(i * 4 * sizeof(float)));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVertices_);
    glGenBuffers(1, &lineIndices_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices_);
    // The vertex array object remembers its index buffer, so DrawLines need only bind lineVao_
    // before uploading indices. The UI setup below works the same way.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIndices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), ByteOffset(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), ByteOffset(offsetof(LineVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertices_);
    glGenBuffers(1, &uiIndices_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, color)));
    // Unbound so that a later index buffer binding does not change the UI's setup.
    glBindVertexArray(0);

    // Front faces wind clockwise in our left-handed space, and stay so on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    return true;
}

// The programs are deleted after this body, as members, so the GL context must stay current until
// the whole object is gone.
GpuRenderer::~GpuRenderer() {
    resources_.reset();
    post_.reset();
    GLuint buffers[] = {instanceBuffer_, particleCorners_, particleBuffer_, lineVertices_, lineIndices_, uiVertices_, uiIndices_};
    glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
    GLuint arrays[] = {emptyVao_, particleVao_, lineVao_, uiVao_};
    glDeleteVertexArrays(GLsizei(std::size(arrays)), arrays);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// A type of 0 means no index buffer: vertices 0 to count - 1 are drawn and offset is ignored.
void GpuRenderer::Draw(GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances) {
    if (type) glDrawElementsInstanced(mode, count, type, offset, instances);
    else glDrawArraysInstanced(mode, 0, count, instances);
    ++drawCalls_;
}

// Two targets take turns. With two views where the first has effects, view 0 is drawn into
// targets_[0], its effects write to targets_[1], the pointers swap, and view 1 is drawn over that
// result. Views without effects simply pile up in the current target.
int GpuRenderer::DrawFrame(std::span<const SceneView> views, const RenderSettings& settings, const Light* sun,
                           const UiGeometry& screenUi, std::span<const WorldUi* const> worldUi, const FrameSizes& sizes) {
    drawCalls_ = 0;
    RenderTarget* current = &targets_[0];
    RenderTarget* spare = &targets_[1];
    for (size_t i = 0; i < views.size(); ++i) {
        current->Ensure(sizes.renderWidth, sizes.renderHeight, true);
        DrawView(views[i], settings, sun, worldUi, *current);
        // The last view's effects wait for the pass to the window below, which saves one
        // full-screen copy.
        if (i + 1 < views.size() && views[i].HasEffects()) {
            spare->Ensure(sizes.renderWidth, sizes.renderHeight, true);
            drawCalls_ += post_->Apply(*current, views[i].bloom, views[i].gradings,
                                       {spare->framebuffer, 0, 0, spare->width, spare->height});
            std::swap(current, spare);
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scissor also limits glClear, and the whole window must turn black so that bars around
    // the viewport hold no old picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sizes.drawableWidth, sizes.drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const PixelRect& vp = sizes.viewport;
    // The viewport counts from the top, GL from the bottom: with a drawable height of 1000, y 40
    // and height 900, the GL y is 1000 - 40 - 900 = 60.
    if (!views.empty())
        drawCalls_ += post_->Apply(*current, views.back().bloom, views.back().gradings,
                                   {0, vp.x, sizes.drawableHeight - vp.y - vp.height, vp.width, vp.height});
    // Bottom and top are passed swapped, so y = 0 is the upper edge and y grows downwards, as UI
    // pixels do.
    Mat4 screen = glm::orthoLH_NO(0.0f, float(sizes.screenWidth), float(sizes.screenHeight), 0.0f, -1.0f, 1.0f);
    DrawUi(screenUi, screen, &sizes);
    resources_->EndFrame();
    return drawCalls_;
}

// Opaque things come first and write depth; the sky and the blended passes follow, tested against
// that depth without writing it.
void GpuRenderer::DrawView(const SceneView& view, const RenderSettings& settings, const Light* sun,
                           std::span<const WorldUi* const> worldUi, const RenderTarget& target) {
    const Camera& cam = *view.camera;
    // The matrices, then the colours.
    const size_t matrixBytes = view.instances.size() * sizeof(Mat4);
    // Three instances give 192 bytes of matrices, so the colours start at byte 192 and take 48
    // more.
    const size_t colorBytes = view.instanceColors.size() * sizeof(Vec4);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Asking for new storage without data lets the driver keep the old block for draws still under
    // way, instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrixBytes + colorBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(matrixBytes), view.instances.data());
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(matrixBytes), GLsizeiptr(colorBytes), view.instanceColors.data());
    instanceColorsAt_ = matrixBytes;
    // Comes after the upload, since casters read their matrices from the instance buffer, and
    // before the target is bound, since it switches framebuffer and viewport.
    if (view.shadows && !view.shadowCasters.empty()) DrawShadowMap(view, settings.shadowMapSize);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // The camera's rect is a fraction of the target, with y from the bottom. A rect of (0.5, 0,
    // 0.5, 1) on a 1280 x 720 target gives x 640, y 0, 640 x 720. Width and height stay at least
    // 1.
    int x = int(cam.rect.x * float(target.width)), y = int(cam.rect.y * float(target.height));
    int w = std::max(1, int(cam.rect.z * float(target.width))), h = std::max(1, int(cam.rect.w * float(target.height)));
    glViewport(x, y, w, h);
    // glViewport does not limit glClear; without the scissor, one camera's clear would wipe its
    // neighbours' part of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A depth clear does nothing while depth writing is off.
    glDepthMask(GL_TRUE);
    const Vec4& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // The sky case clears colour too, which shows if the skybox is missing or uses another shader.
    // DepthOnly keeps the earlier picture and draws over it.
    switch (cam.clearFlags) {
    case CameraClear::Sky:
    case CameraClear::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal also lets through a fragment lying exactly at the cleared far depth.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    DrawBatches(view, view.opaque, settings, sun);

    // Drawn after the opaque batches, and before the blended ones, which need the sky behind them
    // to mix with.
    if (cam.clearFlags == CameraClear::Sky && settings.skybox && settings.skybox->Shader() == "Sky")
        DrawSky(view, *settings.skybox, sun);

    // Blended surfaces are still hidden by opaque ones but do not hide each other, so the list's
    // own order decides how they mix.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    DrawBatches(view, view.transparent, settings, sun);
    // Off from here on, so ribbons, particles and world UI show from both sides.
    glDisable(GL_CULL_FACE);
    DrawLines(view, settings);
    DrawParticles(view, settings);
    // Set again because the particles may have left additive blending on. Alpha has its own
    // factors so that an opaque target stays opaque: source alpha 0.5 over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const WorldUi* ui : worldUi) DrawUi(ui->list, view.viewProjection * ui->matrix, nullptr);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

// Renders the casters' depth as the light sees it. The texture is kept between calls and remade
// only when the size changes.
void GpuRenderer::DrawShadowMap(const SceneView& view, int size) {
    // Clamped before the comparison, so a setting of 128 becomes 256 once and does not rebuild the
    // map on each call.
    size = std::max(size, 256);
    if (size != shadowMapSize_) {
        if (shadowMap_) glDeleteTextures(1, &shadowMap_);
        if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        // Storage made this way cannot be resized, which is why a new size needs a new texture.
        // The framebuffer is kept and gets the new one attached.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of a comparison instead of a depth: 1 where the given depth
        // is at most the stored one, so nothing nearer the light is in the way.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // There is no colour attachment, so colour output and reading are switched off. The
        // framebuffer object remembers both.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowMapSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, size, size);
    // The clear below obeys the scissor and the depth mask, so both are set first.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on slanted faces, so that
    // surfaces do not shadow themselves through rounding. It is switched off again at the end, as
    // it would shift later passes too.
    glPolygonOffset(1.5f, 3.0f);
    shadow_->Use();
    shadow_->Set("u_lightViewProjection", view.lightViewProjection);
    for (const DrawBatch& b : view.shadowCasters) {
        glBindVertexArray(resources_->Use(*b.mesh).vao);
        BindInstances(b.firstInstance);
        // Indices are 32-bit, so index 36 starts at byte 144.
        Draw(GL_TRIANGLES, GLsizei(b.range.indexCount), GL_UNSIGNED_INT, ByteOffset(b.range.firstIndex * 4),
             GLsizei(b.instanceCount));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draw has no first-instance argument, so the attribute pointers are moved instead. With three
// instances in the buffer and firstInstance 2, matrices are read from byte 128 and colours from
// 192 + 32 = 224. The pointers are stored in the bound vertex array object, so bind the mesh's
// first; it must also bring the enabled arrays and divisors, which are not set here.
void GpuRenderer::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix fills four attribute slots, one column each: 4 to 7.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              ByteOffset(firstInstance * sizeof(Mat4) + i * sizeof(Vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), ByteOffset(instanceColorsAt_ + firstInstance * sizeof(Vec4)));
}

// The program must already be in use, as for the other two setters below.
void GpuRenderer::SetFog(GpuProgram& p, const RenderSettings& settings, const Vec3& eye, bool additive) {
    p.Set("u_eye", eye);
    // Additive light fades into fog by fading out.
    p.Set("u_fogColor", additive ? Vec3(0.0f) : Vec3(settings.fogColor));
    // The third number is a switch: 1 with fog, 0 without.
    p.Set("u_fog", Vec3(settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f));
}

void GpuRenderer::SetSurroundings(GpuProgram& p, const RenderSettings& settings) {
    // The sky's gradient when there is one; else a grey world lit by the ambient light.
    const Material* sky = settings.skybox && settings.skybox->Shader() == "Sky" ? settings.skybox.get() : nullptr;
    const Vec3 ambient(settings.ambientLight);
    // An ambient of 0.5 gives 0.7 above, 0.9 at the horizon and 0.25 below.
    p.Set("u_envTop", sky ? Vec3(sky->GetColor("_TopColor")) : ambient * 1.4f);
    p.Set("u_envHorizon", sky ? Vec3(sky->GetColor("_HorizonColor")) : ambient * 1.8f);
    p.Set("u_envGround", sky ? Vec3(sky->GetColor("_GroundColor")) : ambient * 0.5f);
}

// Gathers the lights that the batch names by index in view.lights into plain arrays for upload.
// lightCount must not exceed kMaxLightsPerDraw, the size of those arrays.
void GpuRenderer::SetLights(GpuProgram& p, const SceneView& view, const DrawBatch& b) {
    p.Set("u_lightCount", b.lightCount);
    // The array setters read the first element, so an empty span must not reach them.
    if (b.lightCount == 0) return;
    std::array<Vec4, kMaxLightsPerDraw> positions;
    std::array<Vec3, kMaxLightsPerDraw> colors, directions;
    std::array<Vec2, kMaxLightsPerDraw> cones;
    for (int i = 0; i < b.lightCount; ++i) {
        const LocalLight& l = view.lights[b.lights[size_t(i)]];
        // The range travels in w beside the position.
        positions[size_t(i)] = Vec4(l.position, l.range);
        colors[size_t(i)] = l.color;
        directions[size_t(i)] = l.direction;
        cones[size_t(i)] = l.cone;
    }
    const auto n = size_t(b.lightCount);
    p.Set("u_lightPosition", std::span<const Vec4>(positions.data(), n));
    p.Set("u_lightColor", std::span<const Vec3>(colors.data(), n));
    p.Set("u_lightDirection", std::span<const Vec3>(directions.data(), n));
    p.Set("u_lightCone", std::span<const Vec2>(cones.data(), n));
}

// Keeps the given order and switches program only when it differs from the previous batch's, so
// neighbours sharing a shader skip the per-view uniforms.
void GpuRenderer::DrawBatches(const SceneView& view, const std::vector<DrawBatch>& batches,
                              const RenderSettings& settings, const Light* sun) {
    GpuProgram* current = nullptr;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        // Any shader name other than "Unlit" is drawn as lit.
        GpuProgram* p = m.Shader() == "Unlit" ? unlit_.get() : view.shadows ? litShadowed_.get() : lit_.get();
        if (p != current) {
            current = p;
            p->Use();
            p->Set("u_viewProjection", view.viewProjection);
            p->Set("u_sunDirection", SunDirection(sun));
            p->Set("u_sunColor", SunColor(sun));
            p->Set("u_ambient", Vec3(settings.ambientLight));
            SetSurroundings(*p, settings);
            p->Set("u_mainTex", 0);
            if (p == litShadowed_.get()) {
                p->Set("u_lightViewProjection", view.lightViewProjection);
                p->Set("u_shadowMap", 1);
                // The size of one shadow texel in texture coordinates: 1/2048 for a 2048 map. The
                // max avoids dividing by 0 before a map exists.
                p->Set("u_shadowTexel", 1.0f / float(std::max(shadowMapSize_, 1)));
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, shadowMap_);
                // Back to unit 0, because the main texture below is bound to whichever unit is
                // active.
                glActiveTexture(GL_TEXTURE0);
            }
        }
        // Opaque batches set no blend function, as blending is off during their pass. Additive
        // ones add colour times alpha and leave the target's alpha alone.
        bool additive = m.Blend() == BlendMode::Additive;
        if (m.Blend() == BlendMode::Transparent)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else if (additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        // Set per batch and not per program, since the fog colour depends on the blend mode.
        SetFog(*p, settings, view.eye, additive);
        p->Set("u_emission", Vec3(m.GetColor("_EmissionColor")));
        p->Set("u_glossiness", m.GetFloat("_Glossiness"));
        p->Set("u_reflection", m.GetFloat("_Reflection"));
        if (p != unlit_.get()) SetLights(*p, view, b);
        Vec2 scale = m.GetTextureScale("_MainTex"), offset = m.GetTextureOffset("_MainTex");
        // Scale in xy, offset in zw.
        p->Set("u_mainTexST", Vec4(scale, offset));
        glBindTexture(GL_TEXTURE_2D, resources_->Use(m.GetTexture("_MainTex").get()));
        // Must come before BindInstances, which writes into the bound vertex array object.
        glBindVertexArray(resources_->Use(*b.mesh).vao);
        BindInstances(b.firstInstance);
        Draw(GL_TRIANGLES, GLsizei(b.range.indexCount), GL_UNSIGNED_INT, ByteOffset(b.range.firstIndex * 4),
             GLsizei(b.instanceCount));
    }
}

void GpuRenderer::DrawSky(const SceneView& view, const Material& sky, const Light* sun) {
    // The sky must leave the depth of the opaque scene as it is.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    // Dropping the camera's translation keeps the sky from shifting as the eye moves; only turning
    // changes it.
    Mat4 rotationOnly = Mat4(Mat3(view.view));
    sky_->Set("u_inverseViewProjection", glm::inverse(view.projection * rotationOnly));
    sky_->Set("u_topColor", Vec3(sky.GetColor("_TopColor")));
    sky_->Set("u_horizonColor", Vec3(sky.GetColor("_HorizonColor")));
    sky_->Set("u_groundColor", Vec3(sky.GetColor("_GroundColor")));
    sky_->Set("u_exponent", sky.GetFloat("_Exponent"));
    sky_->Set("u_sunSize", sky.GetFloat("_SunSize"));
    // Negated, since the light's direction runs from the sun towards the scene.
    sky_->Set("u_toSun", -SunDirection(sun));
    sky_->Set("u_sunColor", SunColor(sun));
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex arrays at all, so the shader has no attributes to read from a
    // buffer.
    Draw(GL_TRIANGLES, 3, 0, nullptr, 1);
    // The transparent batches that follow expect culling to be on.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Joins the ribbons of all lines into one draw call. The indices must therefore count from the
// start of the shared vertex list, not from each ribbon's own.
void GpuRenderer::DrawLines(const SceneView& view, const RenderSettings& settings) {
    if (view.lines.empty()) return;
    // Clearing keeps the memory, so later frames seldom allocate.
    lineVertexData_.clear();
    lineIndexData_.clear();
    for (const LineRenderer* l : view.lines) l->BuildRibbon(view.eye, lineVertexData_, lineIndexData_);
    // Lines can be listed and still yield no triangles.
    if (lineIndexData_.empty()) return;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    line_->Use();
    line_->Set("u_viewProjection", view.viewProjection);
    SetFog(*line_, settings, view.eye, false);
    // Bound before the index upload, which goes to the index buffer this object remembers.
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineVertexData_.size() * sizeof(LineVertex)), lineVertexData_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(lineIndexData_.size() * sizeof(uint32_t)), lineIndexData_.data(),
                 GL_STREAM_DRAW);
    Draw(GL_TRIANGLES, GLsizei(lineIndexData_.size()), GL_UNSIGNED_INT, nullptr, 1);
}

// Makes one instanced draw per system, with each particle moved to world space on the CPU and
// drawn as a four-corner strip.
void GpuRenderer::DrawParticles(const SceneView& view, const RenderSettings& settings) {
    if (view.particles.empty()) return;
    particle_->Use();
    particle_->Set("u_viewProjection", view.viewProjection);
    // The rows of the view matrix's rotation are the camera's right and up axes in world space,
    // which lets the quads face the camera. GLM indexes by column first, so a row is picked across
    // columns.
    particle_->Set("u_cameraRight", Vec3(view.view[0][0], view.view[1][0], view.view[2][0]));
    particle_->Set("u_cameraUp", Vec3(view.view[0][1], view.view[1][1], view.view[2][1]));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    for (const ParticleSystem* s : view.particles) {
        bool additive = s->look == ParticleLook::Flame || s->look == ParticleLook::Spark;
        if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        particle_->Set("u_streak", s->stretch > 0 ? 1.0f : 0.0f);
        SetFog(*particle_, settings, view.eye, additive);
        Mat4 toWorld = s->SimulationToWorld();
        // Velocities turn and scale with the system but must not pick up its position.
        Mat3 turn(toWorld);
        particleData_.clear();
        for (const Particle& p : s->Particles()) {
            // Runs from 0 at birth to 1 at death: 0.5 s left of 2 s gives 0.75. With endSize 0.2,
            // a particle of size 2 is then drawn at 2 * 0.4 = 0.8.
            float age = 1.0f - p.remainingLifetime / p.startLifetime;
            Vec3 at = Vec3(toWorld * Vec4(p.position, 1.0f));
            Vec3 velocity = turn * p.velocity;
            Vec4 color = glm::mix(p.color, s->DeathColor(), age);
            float size = p.size * Mathf::LerpUnclamped(1.0f, s->endSize, age);
            const float item[12] = {at.x, at.y, at.z, size, color.r, color.g, color.b, color.a,
                                    velocity.x, velocity.y, velocity.z, s->stretch};
            particleData_.insert(particleData_.end(), std::begin(item), std::end(item));
        }
        // The buffer is refilled for each system; GL lets draws already issued finish with the
        // data they were given.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData_.size() * sizeof(float)), particleData_.data(),
                     GL_STREAM_DRAW);
        Draw(GL_TRIANGLE_STRIP, 4, 0, nullptr, GLsizei(s->ParticleCount()));
    }
}

// Serves both the screen and lists inside the world. With screen set, it prepares its own state
// and honours clip boxes. With null, it keeps the state of DrawView, so the scene's depth can hide
// the UI, and clip boxes are ignored.
void GpuRenderer::DrawUi(const UiGeometry& list, const Mat4& transform, const FrameSizes* screen) {
    if (list.Commands().empty()) return;
    bool onScreen = screen != nullptr;
    if (onScreen) {
        const PixelRect& vp = screen->viewport;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(vp.x, screen->drawableHeight - vp.y - vp.height, vp.width, vp.height);
    }
    ui_->Use();
    ui_->Set("u_transform", transform);
    ui_->Set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(UiVertex)), list.Vertices().data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.Indices().size() * sizeof(uint32_t)), list.Indices().data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCommand& c : list.Commands()) {
        if (c.indexCount == 0) continue;
        if (onScreen && c.clipped) {
            // Screen pixels to framebuffer pixels (bottom-left origin).
            const PixelRect& vp = screen->viewport;
            // A 1280 pixel wide screen shown in a 1920 pixel viewport gives sx 1.5, so a clip x of
            // 100 lands 150 pixels into the viewport.
            float sx = float(vp.width) / float(std::max(screen->screenWidth, 1));
            float sy = float(vp.height) / float(std::max(screen->screenHeight, 1));
            int x0 = vp.x + int(c.clip.x * sx), y0 = vp.y + int(c.clip.y * sy);
            int cw = int(c.clip.width * sx + 0.5f), ch = int(c.clip.height * sy + 0.5f);
            glEnable(GL_SCISSOR_TEST);
            // The box's lower edge, measured from the bottom, is what GL wants. Negative sizes
            // would be a GL error and are raised to 0, which hides the command entirely.
            glScissor(x0, screen->drawableHeight - y0 - ch, std::max(cw, 0), std::max(ch, 0));
        } else if (onScreen) {
            // Otherwise an unclipped command would inherit the box of the one before it.
            glDisable(GL_SCISSOR_TEST);
        }
        // Marks one-channel textures, whose single value cannot be read as a colour.
        ui_->Set("u_coverage", c.texture && c.texture->Format() == PixelFormat::R8 ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, resources_->Use(c.texture));
        Draw(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, ByteOffset(c.firstIndex * 4), 1);
    }
    // Left off so that the last clip box does not cut into later passes or clears.
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> GpuRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom up.
    std::vector<uint8_t> flipped(rows.size());
    // Rows are copied in reverse: with height 3, output row 0 comes from row 2 of what was read.
    size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
    return flipped;
}

} // namespace engine
