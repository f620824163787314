#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Texture;

enum class PixelFormat : uint8_t { Rgba8, R8 }; // R8: coverage only (glyph atlases)
enum class SampleFilter : uint8_t { Nearest, Linear };
enum class SampleWrap : uint8_t { Repeat, Clamp };

// Pixels the renderer samples, in CPU memory, rows from the top, with how to sample them. The
// renderer uploads a bitmap on first use and again after MarkChanged.
class Bitmap {
public:
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Rgba8);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap&) = delete;

    // A copy of a loaded image (engine/assets).
    static std::shared_ptr<Bitmap> FromTexture(const Texture& texture);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == PixelFormat::Rgba8 ? 4 : 1; }

    std::vector<uint8_t> pixels;
    SampleFilter filter = SampleFilter::Linear;
    SampleWrap wrap = SampleWrap::Repeat;
    bool mipmaps = true;

    // Colour in 0..1; R8 bitmaps keep the red channel.
    void SetPixel(int x, int y, const Vec4& color);
    void MarkChanged() { ++version_; }

    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

private:
    int width_, height_;
    PixelFormat format_;
    uint64_t id_;
    uint32_t version_ = 1;
};

} // namespace engine
