// The committed UI pictures are exactly what the painter writes, and nothing else lies beside them;
// every mission mode has its icon.
#include "game/missions/RacePoint.h"
#include "support/FileTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The floor on the count keeps two empty folders from passing as equal. Names are compared before
// bytes, so a stale picture shows up although the loop visits only the written ones.
TEST(UiArtTool, PaintsTheCommittedPicturesAgain) {
    TempFolder out;
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-uiart '" + out.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path committed = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources" / "UI";
    const std::set<std::string> written = FilesUnder(out.Path());
    EXPECT_GT(written.size(), 60u);
    EXPECT_EQ(written, FilesUnder(committed)) << "run citydrive-uiart assets/resources/UI";
    for (const std::string& file : written) EXPECT_TRUE(ReadBytes(out.Path() / file) == ReadBytes(committed / file)) << file;
}

TEST(UiArtTool, EveryMissionModeHasItsIcon) {
    const fs::path modes = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources" / "UI" / "Modes";
    // Modes are numbered from 0 without gaps, so raising kModeCount makes this test ask for one
    // more picture, named Mode plus the mode's name, in UI/Modes.
    for (int mode = 0; mode < RacePoint::kModeCount; ++mode) {
        const std::string name = std::string("Mode") + RacePoint::ModeName(static_cast<RacePoint::Mode>(mode));
        EXPECT_TRUE(fs::exists(modes / (name + ".png"))) << name;
    }
}

// Without a folder argument the tool must exit with 2 by itself; being ended by a signal does not
// count.
TEST(UiArtTool, NeedsItsFolder) {
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-uiart > /dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

} // namespace
