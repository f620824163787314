#pragma once
// Screenshots read back for tests that draw the game's screens: where they are written
// ($CITYDRIVE_SCREENSHOTS, for people to look at, or the test temporary folder), their pixels,
// and the checks that a picture is a real, finished screen.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace screens {

namespace fs = std::filesystem;

inline fs::path ShotFolder(const std::string& fallback) {
    const char* dir = std::getenv("CITYDRIVE_SCREENSHOTS");
    fs::path folder = dir && *dir ? fs::path(dir) : fs::path(testing::TempDir()) / fallback;
    fs::create_directories(folder);
    return folder;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

inline Picture Read(const fs::path& file) {
    Picture p;
    int channels = 0;
    uint8_t* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
    stbi_image_free(data);
    return p;
}

// Many colours and real contrast: not a blank or a flat picture.
inline void ExpectRich(const Picture& p) {
    std::set<int> colours;
    int darkest = 255, brightest = 0;
    for (int y = 0; y < p.height; y += 5)
        for (int x = 0; x < p.width; x += 5) {
            auto c = p.At(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
            darkest = std::min(darkest, c[1]);
            brightest = std::max(brightest, c[1]);
        }
    EXPECT_GT(colours.size(), 800u);
    EXPECT_GT(brightest - darkest, 150);
}

// A pixel of the picture (fractions of its size from the top left) is close to a colour.
// Draws the harness's next frame into file (replacing an older picture) and reads it back,
// checking it is a whole 1280-wide frame with something in it.
template <class Harness> Picture Shoot(Harness& game, const fs::path& file) {
    fs::remove(file);
    game.Screenshot(file.string());
    Picture p = Read(file);
    EXPECT_EQ(p.width, 1280) << file;
    ExpectRich(p);
    return p;
}

inline bool Near(const Picture& p, float fx, float fy, std::array<int, 3> colour, int tolerance = 40) {
    auto c = p.At(int(fx * float(p.width)), int(fy * float(p.height)));
    for (int i = 0; i < 3; ++i)
        if (std::abs(c[size_t(i)] - colour[size_t(i)]) > tolerance) return false;
    return true;
}

} // namespace screens
