// The game as `cmake --install` lays it out under a prefix: it runs on the assets installed with
// it, not on the source tree, and its desktop entry starts it.
#include "support/CitydriveProcess.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempFolder;
        const std::string command = "cmake --install '" CITYDRIVE_BUILD_DIR "' --prefix '" + prefix_->Path().string() +
                                    "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { delete prefix_; }

    static fs::path Prefix() { return prefix_->Path(); }
    // The installed game with no pointer to any assets folder.
    static Outcome Run(const std::string& args) {
        return Citydrive(args, "env -u CITYDRIVE_ASSETS_DIR", (Prefix() / "bin/citydrive").string());
    }

private:
    static inline TempFolder* prefix_ = nullptr;
};

TEST_F(InstalledGame, RunsOnTheAssetsInstalledBesideIt) {
    const Outcome fine = Run("--headless --frames 3 --scene city");
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
    EXPECT_THAT(fine.output, Not(HasSubstr("[error]")));

    // Taking a file away from the installed copy is what the game notices.
    const fs::path scene = Prefix() / "share/citydrive/assets/scenes/City.json";
    const fs::path aside = scene.string() + ".aside";
    fs::rename(scene, aside);
    const Outcome without = Run("--headless --frames 3 --scene city");
    fs::rename(aside, scene);
    EXPECT_THAT(without.output, HasSubstr("scenes/City.json: missing"));
}

TEST_F(InstalledGame, TheDesktopEntryStartsTheInstalledGameWithItsIcon) {
    std::ifstream in(Prefix() / "share/applications/citydrive.desktop");
    ASSERT_TRUE(in) << "no desktop entry";
    std::map<std::string, std::string> entry;
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos) entry[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(entry["Type"], "Application");
    ASSERT_FALSE(entry["Exec"].empty());
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "bin" / entry["Exec"])) << entry["Exec"];
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/icons/hicolor/256x256/apps" / (entry["Icon"] + ".png")))
        << entry["Icon"];
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "bin/citydrive-prefs"));
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "bin/citydrive-l10n"));
}

} // namespace
