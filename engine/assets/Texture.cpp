#include "engine/assets/Texture.h"

#include "engine/assets/AssetError.h"

#include <stb_image.h>

namespace engine {

Texture Texture::FromPng(std::string_view bytes, std::string name, std::string_view source) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &width, &height, &channels, 4);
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
