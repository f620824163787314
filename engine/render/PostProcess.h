#pragma once
#include "engine/render/GpuProgram.h"
#include "engine/render/GpuResources.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class Bloom;
class ColorGrading;

// Copies a picture into another framebuffer with a camera's post effects: bloom (bright pass at a
// quarter of the size, blurred both ways, added back), then colour grading. Without effects it is
// a plain (scaling) copy.
class PostProcess {
public:
    static std::unique_ptr<PostProcess> Create(const std::string& shaderFolder);
    ~PostProcess();

    struct Output {
        GLuint framebuffer;
        int x, y, width, height; // viewport in the output
    };
    // Returns the draw calls made.
    int Apply(const RenderTarget& source, const Bloom* bloom, std::span<const ColorGrading* const> gradings,
              const Output& out);

private:
    PostProcess() = default;
    void DrawTriangle() { glDrawArrays(GL_TRIANGLES, 0, 3); }

    std::unique_ptr<GpuProgram> prefilter_, blur_, composite_;
    RenderTarget bright_, blurred_;
    GLuint curves_ = 0, black_ = 0, emptyVao_ = 0;
    std::array<uint8_t, 256 * 4> uploadedCurves_{}; // what curves_ holds: uploads only on change
};

} // namespace engine
