/*
 * Checks which data folder the environment leads to and how that folder is created on disk. One
 * test swaps XDG_DATA_HOME and HOME and compares paths; the other works in a temporary folder and
 * reads permission bits back through ModeOf.
 */
#include "support/ScopedEnv.h"
#include "engine/platform/DataFolder.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using engine::DefaultDataFolder;
using engine::EnsureDataFolder;

namespace {


mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

} // namespace

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/citydrive"},
        {std::nullopt, "/home/player/.local/share/citydrive"},
        {"", "/home/player/.local/share/citydrive"},
        {"relative/data", "/home/player/.local/share/citydrive"}, // not absolute: ignored
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        // Scoped to one iteration, so a case's value does not reach the next; nullopt stands for
        // an unset variable.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(c.expected));
    }
}

TEST(DataFolder, EnsureCreatesMissingFoldersForTheOwnerOnly) {
    TempFolder root;
    // 0755 differs from the 0700 of new folders, so the check below can tell a kept mode from a
    // tightened one.
    std::filesystem::permissions(root.Path(), std::filesystem::perms(0755));
    const auto folder = root.Path() / "share" / "citydrive";

    EXPECT_FALSE(EnsureDataFolder(folder));
    EXPECT_EQ(ModeOf(root.Path() / "share"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(root.Path()), 0755u); // an existing folder keeps its mode
    EXPECT_FALSE(EnsureDataFolder(folder)); // and so does an existing data folder

    std::ofstream(root.Path() / "file") << "x";
    // True is the failure result: a plain file can neither be the folder nor hold one.
    EXPECT_TRUE(EnsureDataFolder(root.Path() / "file"));
    EXPECT_TRUE(EnsureDataFolder(root.Path() / "file" / "below"));
}
