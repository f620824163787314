#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An image on the CPU, ready for the renderer to upload: RGBA, 8 bits a channel, rows from the top.
struct Texture {
    // The longest side decoded (pixels): what every phone's GPU takes, and at most 64 MB decoded.
    static constexpr int kMaxSide = 4096;

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    // Decodes PNG bytes; a damaged image, another format or a picture longer than kMaxSide on a
    // side throws an AssetError that names `source`.
    static Texture FromPng(std::string_view bytes, std::string name, std::string_view source);
};

} // namespace engine
