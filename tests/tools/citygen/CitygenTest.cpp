// Runs the real citygen binary: what it writes is what assets/city/ ships, byte for byte.
#include "game/world/CityLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kShipped = fs::path(CITYDRIVE_ASSETS_DIR) / "city";
const fs::path kCitygen = fs::path(CITYDRIVE_BIN_DIR) / "citygen";

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparisons need. A
// file that cannot be opened reads as an empty string, with no error.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keys are bare file names, so two folders compare by name wherever they lie. Folders below this
// one are not searched.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = Read(entry.path());
    return files;
}

class Citygen : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests apart when they run side by side. The folder is
        // cleared first because a run that was killed never reached TearDown.
        root_ = fs::temp_directory_path() / ("citygen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs citygen; returns its exit status and keeps what it printed on stderr.
    int Run(const std::string& arguments) {
        // The next run overwrites this capture file, so errors_ tells of the latest run alone.
        const std::string command = kCitygen.string() + " " + arguments + " >/dev/null 2>" + (root_ / "stderr").string();
        const int status = std::system(command.c_str());
        errors_ = Read(root_ / "stderr");
        // std::system gives a wait status, from which the exit code has to be unpacked. -1 stands
        // for a shell that did not exit normally, so it matches no status a test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_;
    std::string errors_;
};

TEST_F(Citygen, WritesExactlyTheShippedFilesEveryTime) {
    ASSERT_EQ(Run("--out " + (root_ / "a").string()), 0) << errors_;
    // The first run relies on citygen's default parameters, this one names the shipped ones; both
    // must give the same city.
    ASSERT_EQ(Run("--out " + (root_ / "b").string() + " --params " + (kShipped / "params.json").string()), 0) << errors_;
    const auto shipped = Files(kShipped), a = Files(root_ / "a"), b = Files(root_ / "b");
    // With equal counts, finding each shipped name in a also proves that a holds no extra file.
    ASSERT_EQ(a.size(), shipped.size());
    for (const auto& [name, bytes] : shipped) {
        ASSERT_TRUE(a.count(name)) << name;
        EXPECT_TRUE(a.at(name) == bytes) << name << " differs from the shipped file; run citygen --out assets/city";
        EXPECT_TRUE(b.at(name) == a.at(name)) << name << " differs between two runs";
    }
}

TEST_F(Citygen, AnotherSeedGivesAnotherCityThatStillLoads) {
    std::string params = Read(kShipped / "params.json");
    const std::size_t at = params.find("\"seed\": ");
    ASSERT_NE(at, std::string::npos);
    // Replaces from the key up to the next comma, which stays: "seed": 1, becomes "seed": 7, and
    // the rest of the text is untouched.
    params.replace(at, params.find(',', at) - at, "\"seed\": 7");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // citygen starts.
    std::ofstream(root_ / "params.json") << params;
    ASSERT_EQ(Run("--out " + (root_ / "city").string() + " --params " + (root_ / "params.json").string()), 0) << errors_;
    EXPECT_NE(Read(root_ / "city" / "city.json"), Read(kShipped / "city.json"));
    EXPECT_EQ(Read(root_ / "city" / "params.json"), params);
    CityData city;
    std::string error;
    EXPECT_TRUE(LoadCity((root_ / "city" / "city.json").string(), city, error)) << error;
}

TEST_F(Citygen, RefusesBadParametersNamingTheField) {
    std::ofstream(root_ / "params.json") << R"({"seed": 1, "gridJitter": "wide"})";
    EXPECT_EQ(Run("--out " + (root_ / "city").string() + " --params " + (root_ / "params.json").string()), 1);
    EXPECT_THAT(errors_, HasSubstr("params.json: gridJitter: expected a number"));
    EXPECT_FALSE(fs::exists(root_ / "city" / "city.json"));
    // A wrong command line exits with 2, bad parameters with 1.
    EXPECT_EQ(Run(""), 2) << "no output folder";
    EXPECT_THAT(errors_, HasSubstr("usage: citygen --out DIR"));
}

TEST_F(Citygen, RefusesAMissionPlanItCannotReadNamingThePoint) {
    const std::string shipped = Read(kShipped / "params.json");
    // The first point of the plan, a street race, with one of its fields ("key": value) replaced.
    struct Case {
        const char* key;
        const char* field;
        const char* error;
    } cases[] = {
        {R"("mode")", R"("mode": "Sprnt")", "params.json: missions.points/0.mode: expected the name of a mission mode"},
        {R"("pace")", R"("length": 900)", "params.json: missions.points/0.pace: is missing"},
        {R"("spacing")", R"("spacing": 5)", "params.json: missions.points/0.spacing: must lie between 40 and 400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string params = shipped;
        // The search starts at "points", so a key of the same name further up in the file is not
        // hit.
        const std::size_t at = params.find(c.key, params.find("\"points\""));
        ASSERT_NE(at, std::string::npos);
        // The old value ends at the next comma or closing brace, so this suits plain values only,
        // not lists or objects. For pace the key itself is replaced, which is how that field goes
        // missing.
        params.replace(at, params.find_first_of(",}", at) - at, c.field);
        std::ofstream(root_ / "params.json") << params;
        EXPECT_EQ(Run("--out " + (root_ / "city").string() + " --params " + (root_ / "params.json").string()), 1);
        EXPECT_THAT(errors_, HasSubstr(c.error));
    }
}

} // namespace
