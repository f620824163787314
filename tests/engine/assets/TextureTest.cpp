// Pictures from files: only PNG images are decoded, and only of a size a phone's GPU takes.
#include "engine/assets/AssetError.h"
#include "engine/assets/Texture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Makes an image file in memory in which every channel of every pixel is 200. The stb writer hands
// its output to append piece by piece, with bytes as the context pointer; the lambda captures
// nothing because stb takes a plain function pointer.
std::string Encode(int width, int height, bool png) {
    std::string bytes;
    auto append = [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); };
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 200);
    if (png)
        stbi_write_png_to_func(append, &bytes, width, height, 4, pixels.data(), width * 4);
    else
        stbi_write_bmp_to_func(append, &bytes, width, height, 4, pixels.data());
    return bytes;
}

TEST(Texture, RefusesWhatIsNotAPngOfAPlayableSize) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk, so
    // substr(0, 33) keeps a valid header with no pixel data. Literals with zero bytes inside carry
    // an explicit length; without it std::string would stop at the first zero.
    const Case cases[] = {
        {"another image format", Encode(2, 2, false), "skin.png: not a readable PNG image (not a PNG file)"},
        // Read as some other format, these bytes asked for a picture of hundreds of megabytes.
        {"bytes that only mention PNG",
         std::string("\x00\x00\x0a\x89PNG\r\x00\x0a\x1a\x0a\x00\x80\x85\x0c\x18\x8c\x01\x00\x0b\x01\xc3\x68\x18\x7a\x30\x8c\x01\xae\x42\x98\x54", 33),
         "skin.png: not a readable PNG image (not a PNG file)"},
        // The decoder would reserve what the chunk says before finding the file ends.
        {"a chunk longer than the file", Encode(2, 2, true).substr(0, 33) + std::string("\x7f\xff\xff\xf0IDAT\x78\x5e", 10),
         "skin.png: not a readable PNG image (cut short)"},
        {"no end chunk", Encode(2, 2, true).substr(0, 33), "skin.png: not a readable PNG image (cut short)"},
        {"wider than a GPU takes", Encode(Texture::kMaxSide + 1, 1, true),
         "skin.png: the image is 4097 x 1 pixels, more than 4096 on a side"},
        {"taller than a GPU takes", Encode(1, Texture::kMaxSide + 1, true),
         "skin.png: the image is 1 x 4097 pixels, more than 4096 on a side"},
    };
    for (const Case& c : cases) {
        try {
            // Getting past this call means nothing was thrown, which is itself the failure.
            Texture::FromPng(c.bytes, "Skins/1", "skin.png");
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.what;
        }
    }
}

// The limit is inclusive: 4096 passes here while 4097 is refused above. A height of 2 keeps the
// decoded data small, 4096 * 2 * 4 = 32768 bytes.
TEST(Texture, DecodesAPngOfTheLargestSize) {
    const Texture t = Texture::FromPng(Encode(Texture::kMaxSide, 2, true), "City/Map", "map.png");
    EXPECT_EQ(t.width, Texture::kMaxSide);
    EXPECT_EQ(t.height, 2);
    EXPECT_EQ(t.pixels.size(), static_cast<size_t>(Texture::kMaxSide) * 2 * 4);
}

} // namespace
