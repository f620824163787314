/*
 * Builds pixel buffers from a size, another bitmap or a loaded texture; one atomic counter gives
 * each bitmap its own id.
 */
#include "engine/render/Bitmap.h"

#include "engine/assets/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextBitmapId{1};

uint8_t ToByte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }
} // namespace

// Sizes below 1 become 1: 0 by 5 in Rgba8 gets 1 * 5 * 4 = 20 zeroed bytes.
Bitmap::Bitmap(int width, int height, PixelFormat format)
    : pixels(size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * (format == PixelFormat::Rgba8 ? 4 : 1)),
      width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), id_(g_nextBitmapId++) {}

// version_ restarts at 1 in the copy; the new id keeps it distinct from the source.
Bitmap::Bitmap(const Bitmap& other)
    : pixels(other.pixels), filter(other.filter), wrap(other.wrap), mipmaps(other.mipmaps), width_(other.width_),
      height_(other.height_), format_(other.format_), id_(g_nextBitmapId++) {}

// Leaves the version alone, so a run of calls needs one MarkChanged after it.
void Bitmap::SetPixel(int x, int y, const Vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel());
    pixels[i] = ToByte(color.r);
    if (format_ == PixelFormat::Rgba8) {
        pixels[i + 1] = ToByte(color.g);
        pixels[i + 2] = ToByte(color.b);
        pixels[i + 3] = ToByte(color.a);
    }
}

std::shared_ptr<Bitmap> Bitmap::FromTexture(const Texture& texture) {
    auto b = std::make_shared<Bitmap>(texture.width, texture.height);
    // On a size mismatch the bitmap stays zeroed, transparent black.
    if (texture.pixels.size() == b->pixels.size()) b->pixels = texture.pixels;
    return b;
}

} // namespace engine
