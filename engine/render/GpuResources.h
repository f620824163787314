#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

class Mesh;
class Bitmap;

// GPU copies of CPU meshes and textures, made on first use, refreshed when their version moves on,
// and dropped when unused for a while (so freed meshes do not keep GPU memory).
class GpuResources {
public:
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, indices = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };

    explicit GpuResources(GLuint instanceBuffer);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The mesh's vertex array; attributes 4-7 read model matrices from the instance buffer.
    const MeshBuffers& Use(const Mesh& mesh);
    // Null gives plain white.
    GLuint Use(const Bitmap* texture);
    void EndFrame();

private:
    struct TextureObject {
        GLuint id = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    void Upload(const Mesh& mesh, MeshBuffers& b);

    GLuint instanceBuffer_;
    GLuint white_ = 0;
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, MeshBuffers> meshes_;
    std::unordered_map<uint64_t, TextureObject> textures_;
};

// A framebuffer with an RGBA8 colour texture and, when asked, a depth buffer.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Ensure(int width, int height, bool depth);
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;

private:
    void Release();
};

} // namespace engine
