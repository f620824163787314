// PNG textures (resources/*.png, the city map).
#include "FuzzSupport.h"

// The decoder itself is compiled into this program, with the coverage hooks, so the fuzzer sees
// inside it; the game links the same version from the system's library.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    try {
        const engine::Texture t = engine::Texture::FromPng(fuzz::Bytes(data, size), "Fuzz", "fuzz.png");
        if (t.pixels.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) __builtin_trap();
    } catch (const engine::AssetError&) {
    }
    return 0;
}
