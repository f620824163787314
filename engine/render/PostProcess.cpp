/*
 * Draws the post effects as full-screen passes. With bloom, Apply writes the bright parts to a
 * quarter-size target, blurs them across into a second target and down back into the first; the
 * composite pass then joins scene, glow and grading curves from texture units 0, 1 and 2. Without
 * bloom a single black texel takes the glow's place, so the same composite program serves both
 * cases. Creation, Apply and destruction all need the GL context to be current.
 */
#include "engine/render/PostProcess.h"

#include "engine/render/Bloom.h"
#include "engine/render/ColorGrading.h"

#include <algorithm>

namespace engine {

std::unique_ptr<PostProcess> PostProcess::Create(const std::string& folder) {
    std::unique_ptr<PostProcess> p(new PostProcess());
    p->prefilter_ = GpuProgram::Load(folder, "post.vert", "bloom_prefilter.frag");
    p->blur_ = GpuProgram::Load(folder, "post.vert", "blur.frag");
    p->composite_ = GpuProgram::Load(folder, "post.vert", "composite.frag");
    // Checked before any GL object is made; the destructor then deletes names of 0, which GL
    // ignores.
    if (!p->prefilter_ || !p->blur_ || !p->composite_) return nullptr;
    // The triangle is drawn without vertex buffers, so the vertex shader has to build its corners
    // from the vertex index.
    glGenVertexArrays(1, &p->emptyVao_);
    glGenTextures(1, &p->curves_);
    glBindTexture(GL_TEXTURE_2D, p->curves_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 256, 1);
    // Uploads the zeroed array, so texture and CPU copy agree from the start and Apply can rely on
    // comparing them.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, p->uploadedCurves_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const uint8_t black[4] = {0, 0, 0, 255};
    glGenTextures(1, &p->black_);
    glBindTexture(GL_TEXTURE_2D, p->black_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return p;
}

PostProcess::~PostProcess() {
    glDeleteTextures(1, &curves_);
    glDeleteTextures(1, &black_);
    glDeleteVertexArrays(1, &emptyVao_);
}

int PostProcess::Apply(const RenderTarget& source, const Bloom* bloom, std::span<const ColorGrading* const> gradings,
                       const Output& out) {
    int calls = 0;
    // This state is not restored on return. Depth writes being off also blocks depth clears, so
    // later passes must turn them back on.
    glBindVertexArray(emptyVao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);

    GLuint glow = black_;
    if (bloom) {
        // A 1920 by 1080 source gives 480 by 270; the max keeps a source under 4 pixels from
        // asking for a zero size.
        int w = std::max(1, source.width / 4), h = std::max(1, source.height / 4);
        bright_.Ensure(w, h, false);
        blurred_.Ensure(w, h, false);
        glViewport(0, 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, bright_.framebuffer);
        prefilter_->Use();
        prefilter_->Set("u_source", 0);
        prefilter_->Set("u_texel", Vec2(1.0f / float(source.width), 1.0f / float(source.height)));
        prefilter_->Set("u_threshold", bloom->threshold);
        glBindTexture(GL_TEXTURE_2D, source.color);
        DrawTriangle();
        blur_->Use();
        blur_->Set("u_source", 0);
        // A pass must not sample the texture it draws into, hence two targets. The second blur can
        // overwrite bright_ because the first has already consumed it.
        glBindFramebuffer(GL_FRAMEBUFFER, blurred_.framebuffer);
        const float spread = 1.5f; // texels between taps: a wider glow for the same taps
        blur_->Set("u_step", Vec2(spread / float(w), 0.0f));
        glBindTexture(GL_TEXTURE_2D, bright_.color);
        DrawTriangle();
        glBindFramebuffer(GL_FRAMEBUFFER, bright_.framebuffer);
        blur_->Set("u_step", Vec2(0.0f, spread / float(h)));
        glBindTexture(GL_TEXTURE_2D, blurred_.color);
        DrawTriangle();
        calls += 3;
        glow = bright_.color;
    }

    ColorGrading::Combined grading = ColorGrading::Combine(gradings);
    glActiveTexture(GL_TEXTURE2);
    // Bound even when nothing is uploaded, because the composite pass samples it from this unit.
    glBindTexture(GL_TEXTURE_2D, curves_);
    if (grading.curves != uploadedCurves_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, grading.curves.data());
        uploadedCurves_ = grading.curves;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.color);

    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    glViewport(out.x, out.y, out.width, out.height);
    composite_->Use();
    // Samplers take unit numbers, which must match the bindings made above.
    composite_->Set("u_scene", 0);
    composite_->Set("u_bloom", 1);
    composite_->Set("u_curves", 2);
    composite_->Set("u_bloomIntensity", bloom ? bloom->intensity : 0.0f);
    composite_->Set("u_whiteBalance", grading.whiteBalance);
    composite_->Set("u_saturation", grading.saturation);
    DrawTriangle();
    // Four with bloom, one without.
    return calls + 1;
}

} // namespace engine
