#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class TextureFormat : uint8_t { Rgba8, R8 }; // R8: coverage only (glyph atlases)
enum class TextureFilter : uint8_t { Nearest, Linear };
enum class TextureWrap : uint8_t { Repeat, Clamp };

// An image in CPU memory, rows from the top. The renderer uploads it on first use and again after
// MarkChanged.
class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }

    std::vector<uint8_t> pixels;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    // Colour in 0..1; R8 textures keep the red channel.
    void SetPixel(int x, int y, const Vec4& color);
    void MarkChanged() { ++version_; }

    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

    static std::shared_ptr<Texture> Solid(const Vec4& color);

private:
    int width_, height_;
    TextureFormat format_;
    uint64_t id_;
    uint32_t version_ = 1;
};

} // namespace engine
