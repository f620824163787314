// The committed item pictures of the shop (assets/resources/Thumbnails) are what the car viewer
// draws, and nothing else lies beside them: the same pixels but for a rare edge pixel that two
// builds of the same code round differently (the files' compressed bytes may differ too). Drawn
// offscreen in software, the same on every machine.
#include "support/FileTree.h"
#include "support/ScreenPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Pixels (RGBA) that differ; -1 when a picture cannot be read or the sizes differ.
int DifferentPixels(const fs::path& a, const fs::path& b) {
    int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
    unsigned char* pa = stbi_load(a.string().c_str(), &wa, &ha, &n, 4);
    unsigned char* pb = stbi_load(b.string().c_str(), &wb, &hb, &n, 4);
    int different = -1;
    if (pa && pb && wa == wb && ha == hb) {
        different = 0;
        for (int i = 0; i < wa * ha; ++i)
            for (int c = 0; c < 4; ++c)
                if (pa[i * 4 + c] != pb[i * 4 + c]) {
                    ++different;
                    break;
                }
    }
    stbi_image_free(pa);
    stbi_image_free(pb);
    return different;
}

TEST(CarViewerTool, DrawsTheCommittedItemPicturesAgain) {
    TempFolder out;
    const std::string command = "SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 " + std::string(CITYDRIVE_BIN_DIR) +
                                "/citydrive-carviewer --thumbnails '" + out.Path().string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path committed = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources" / "Thumbnails";
    const std::set<std::string> written = FilesUnder(out.Path());
    EXPECT_GT(written.size(), 60u);
    EXPECT_EQ(written, FilesUnder(committed)) << "run citydrive-carviewer --thumbnails assets/resources/Thumbnails";
    for (const std::string& file : written) {
        const int different = DifferentPixels(out.Path() / file, committed / file);
        EXPECT_GE(different, 0) << file << " cannot be read or has another size";
        EXPECT_LE(different, 8) << file << ": " << different << " pixels differ";
    }
}

} // namespace
