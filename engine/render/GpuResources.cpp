/*
 * Uploads meshes and bitmaps to OpenGL objects held in two maps keyed by id, and manages
 * framebuffers to draw into. Both Use methods find or create an entry, upload when its stored
 * version differs from the source's, and stamp it with the current frame. EndFrame advances that
 * frame counter and at intervals deletes entries whose stamp is too old, so it belongs at the end
 * of each frame. RenderTarget stands apart and rebuilds its objects only when the requested size
 * or depth changes. These are direct GL calls, so the context must be current, also when the
 * destructors run.
 */
#include "engine/render/GpuResources.h"

#include "engine/render/Mesh.h"
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Counted in EndFrame calls, not in seconds, so the time it covers depends on the frame rate.
constexpr uint64_t kKeepUnusedFrames = 300;
}

GpuResources::GpuResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The instance buffer was passed in, so it is left for its owner to delete.
GpuResources::~GpuResources() {
    for (auto& [id, b] : meshes_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
}

const GpuResources::MeshBuffers& GpuResources::Use(const Mesh& mesh) {
    // A new entry starts at version 0, so the first upload relies on the mesh's version being
    // something else. The returned reference survives later insertions but not the entry's removal
    // in EndFrame.
    MeshBuffers& b = meshes_[mesh.Id()];
    if (b.version != mesh.Version()) Upload(mesh, b);
    b.lastUsed = frame_;
    return b;
}

void GpuResources::Upload(const Mesh& mesh, MeshBuffers& b) {
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vertices);
        glGenBuffers(1, &b.indices);
    }
    b.version = mesh.Version();
    size_t n = mesh.positions.size();
    // An optional attribute counts only when it has one value per position; a list of any other
    // length is ignored as if absent.
    bool hasNormals = mesh.normals.size() == n, hasUvs = mesh.uvs.size() == n, hasColors = mesh.colors.size() == n;
    // One buffer, one block per attribute.
    size_t posBytes = n * sizeof(Vec3), normBytes = hasNormals ? n * sizeof(Vec3) : 0;
    size_t uvBytes = hasUvs ? n * sizeof(Vec2) : 0, colorBytes = hasColors ? n * sizeof(Vec4) : 0;
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(posBytes + normBytes + uvBytes + colorBytes), nullptr, GL_STATIC_DRAW);
    // For 4 vertices with every attribute, the blocks start at bytes 0 (positions), 48 (normals),
    // 96 (uvs) and 128 (colours), 192 bytes in all.
    size_t offset = 0;
    auto block = [&](GLuint location, int components, const void* data, size_t bytes) {
        if (!bytes) {
            glDisableVertexAttribArray(location); // the constant value set at start applies
            return;
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
        glEnableVertexAttribArray(location);
        // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER, so the mesh's own
        // vertex buffer must stay bound until the last block is done.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    block(0, 3, mesh.positions.data(), posBytes);
    block(1, 3, mesh.normals.data(), normBytes);
    block(2, 2, mesh.uvs.data(), uvBytes);
    block(3, 4, mesh.colors.data(), colorBytes);
    // The index buffer binding is stored in the vertex array, so this must happen while b.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Per instance: the model matrix's four columns and the colour (pointed into the buffer per batch).
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<const void*>(i * sizeof(Vec4)));
        // A divisor of 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + i, 1);
    }
    // Unbinding keeps later index buffer or attribute calls from altering this mesh's vertex
    // array.
    glBindVertexArray(0);
}

GLuint GpuResources::Use(const Bitmap* texture) {
    if (!texture) return white_;
    TextureObject& t = textures_[texture->Id()];
    t.lastUsed = frame_;
    // An unchanged texture returns here without being bound, while an upload leaves it bound to
    // the active unit. Callers can't rely on either and must bind the returned id themselves.
    if (t.version == texture->Version()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.version = texture->Version();
    glBindTexture(GL_TEXTURE_2D, t.id);
    bool coverage = texture->Format() == PixelFormat::R8;
    // Rows are tightly packed. An R8 bitmap 5 pixels wide has 5-byte rows, but GL's default
    // alignment of 4 would step 8 bytes per row and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels.data());
    bool linear = texture->filter == SampleFilter::Linear;
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Mipmap filters are chosen only when the chain was generated above, since the texture would
    // otherwise be incomplete.
    GLint minFilter = texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                       : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = texture->wrap == SampleWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.id;
}

void GpuResources::EndFrame() {
    ++frame_;
    // Sweeping on every 60th frame means an entry goes 300 to 359 frames after its last use. One
    // last used on frame 10 is kept at frame 300 (290 unused) and dropped at 360 (350 unused).
    if (frame_ % 60 != 0) return;
    std::erase_if(meshes_, [&](const auto& entry) {
        const MeshBuffers& b = entry.second;
        if (frame_ - b.lastUsed < kKeepUnusedFrames) return false;
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
        return true;
    });
    std::erase_if(textures_, [&](const auto& entry) {
        if (frame_ - entry.second.lastUsed < kKeepUnusedFrames) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

// ---- render targets -----------------------------------------------------------------------------

void RenderTarget::Ensure(int w, int h, bool withDepth) {
    // Clamping comes before the comparison, so a 0 by 0 request gets a valid 1 by 1 target and
    // repeating it reuses that target.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (framebuffer && w == width && h == height && (depth != 0) == withDepth) return;
    // The colour texture's storage is immutable once allocated, so a new size needs new objects.
    // Rebuilding leaves the new framebuffer bound, whereas the early return above binds nothing.
    Release();
    width = w;
    height = h;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
}

void RenderTarget::Release() {
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (color) glDeleteTextures(1, &color);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    // Zeroed handles make a second Release do nothing, and a zero framebuffer makes the next
    // Ensure rebuild even at the same size.
    framebuffer = color = depth = 0;
}

} // namespace engine
