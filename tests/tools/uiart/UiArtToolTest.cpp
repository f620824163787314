// The committed UI pictures are exactly what the painter writes, and nothing else lies beside them.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> Files(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

TEST(UiArtTool, PaintsTheCommittedPicturesAgain) {
    TempFolder out;
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-uiart '" + out.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path committed = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources" / "UI";
    const std::set<std::string> written = Files(out.Path());
    EXPECT_GT(written.size(), 60u);
    EXPECT_EQ(written, Files(committed)) << "run citydrive-uiart assets/resources/UI";
    for (const std::string& file : written) EXPECT_TRUE(Read(out.Path() / file) == Read(committed / file)) << file;
}

TEST(UiArtTool, NeedsItsFolder) {
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-uiart > /dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

} // namespace
