// The committed item pictures of the shop (assets/resources/Thumbnails) are exactly what the car
// viewer draws, and nothing else lies beside them. Drawn offscreen in software, the same pixels on
// every machine.
#include "support/FileTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(CarViewerTool, DrawsTheCommittedItemPicturesAgain) {
    TempFolder out;
    const std::string command = "SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 " + std::string(CITYDRIVE_BIN_DIR) +
                                "/citydrive-carviewer --thumbnails '" + out.Path().string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path committed = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources" / "Thumbnails";
    const std::set<std::string> written = FilesUnder(out.Path());
    EXPECT_GT(written.size(), 60u);
    EXPECT_EQ(written, FilesUnder(committed)) << "run citydrive-carviewer --thumbnails assets/resources/Thumbnails";
    for (const std::string& file : written) EXPECT_TRUE(ReadBytes(out.Path() / file) == ReadBytes(committed / file)) << file;
}

} // namespace
