/*
 * Builds textures and writes single pixels into them, giving each texture built, copies included,
 * a new id, so that a copy is not taken for its source.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// Rounds to nearest: 0.5 gives 128.
uint8_t ToByte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }
} // namespace

// pixels is declared before width_ and height_ and is therefore built first, so the size is raised
// to at least 1 again instead of being read from them.
Texture::Texture(int width, int height, TextureFormat format)
    : pixels(size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * (format == TextureFormat::Rgba8 ? 4 : 1)),
      width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), id_(g_nextTextureId++) {}

Texture::Texture(const Texture& other)
    : pixels(other.pixels), filter(other.filter), wrap(other.wrap), mipmaps(other.mipmaps), width_(other.width_),
      height_(other.height_), format_(other.format_), id_(g_nextTextureId++) {}

// Leaves the version alone: after a change to a texture already uploaded, MarkChanged has to
// follow.
void Texture::SetPixel(int x, int y, const Vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel());
    pixels[i] = ToByte(color.r);
    if (format_ == TextureFormat::Rgba8) {
        pixels[i + 1] = ToByte(color.g);
        pixels[i + 2] = ToByte(color.b);
        pixels[i + 3] = ToByte(color.a);
    }
}

std::shared_ptr<Texture> Texture::Solid(const Vec4& color) {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetPixel(0, 0, color);
    t->mipmaps = false;
    return t;
}

} // namespace engine
