/*
 * Checks that the pixel buffer fills the stated size, then has stb_image_write encode a copy whose
 * alpha is forced to 255, logging the outcome either way.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("Screenshot: no picture to write to ", path);
        return false;
    }
    // Bytes beyond width * height * 4 are left out, and the caller's buffer keeps its own alpha.
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + std::ptrdiff_t(size_t(width) * size_t(height) * 4));
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        Log::Error("Screenshot: cannot write ", path);
        return false;
    }
    Log::Info("Screenshot: wrote ", path);
    return true;
}

} // namespace engine
