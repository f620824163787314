// The committed car content is exactly what the generator writes, so nobody edits it by hand and
// the generator's changes are never left unwritten.
#include "support/FileTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(CarPartsTool, WritesTheCommittedContentAgain) {
    TempFolder out;
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-carparts '" + out.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path committed = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources";
    const std::set<std::string> written = FilesUnder(out.Path());
    ASSERT_GT(written.size(), 100u);
    for (const std::string& file : written) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(committed / file)) << "not committed: run citydrive-carparts";
        EXPECT_TRUE(ReadBytes(out.Path() / file) == ReadBytes(committed / file)) << "differs from the generator's output";
    }
    // Nothing stale in the folders the generator owns.
    for (const char* folder : {"Cars", "Wheels", "Spoiler", "Neon", "Skins", "Liveries", "CarParts"})
        for (const std::string& file : FilesUnder(committed / folder))
            EXPECT_TRUE(written.count(std::string(folder) + "/" + file)) << folder << "/" << file << " is not the generator's";
}

} // namespace
