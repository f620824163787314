#include "engine/assets/Texture.h"

#include "engine/assets/AssetError.h"

#include <stb_image.h>

namespace engine {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Every chunk (length, type, data, check sum) up to the end chunk lies inside the bytes. The
// decoder reserves what a chunk's length says before it reads the chunk, so a file of a few bytes
// could otherwise ask for gigabytes.
bool ChunksFit(std::string_view png) {
    std::size_t at = kPngSignature.size();
    while (png.size() - at >= 12) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + i])); };
        const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (length > png.size() - at - 12) return false;
        if (png.substr(at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    return false;
}

} // namespace

Texture Texture::FromPng(std::string_view bytes, std::string name, std::string_view source) {
    // The decoder reads other formats too, some with no signature at all: a few stray bytes could
    // then ask for a picture of any size.
    if (!bytes.starts_with(kPngSignature))
        throw AssetError(std::string(source) + ": not a readable PNG image (not a PNG file)");
    if (!ChunksFit(bytes)) throw AssetError(std::string(source) + ": not a readable PNG image (cut short)");
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(encoded, length, &width, &height, &channels) && (width > kMaxSide || height > kMaxSide))
        throw AssetError(std::string(source) + ": the image is " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, more than " + std::to_string(kMaxSide) + " on a side");
    stbi_uc* data = stbi_load_from_memory(encoded, length, &width, &height, &channels, 4);
    if (!data) {
        // The decoder does not always leave a reason.
        const char* reason = stbi_failure_reason();
        throw AssetError(std::string(source) + ": not a readable PNG image (" +
                         (reason && *reason ? reason : "damaged image data") + ")");
    }
    Texture t;
    t.name = std::move(name);
    t.width = width;
    t.height = height;
    t.pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return t;
}

} // namespace engine
