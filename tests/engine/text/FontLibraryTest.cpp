/*
 * Checks which font faces FontLibrary loads, how it reports those it cannot find, and which CJK
 * face a language tag selects. The constructor does the loading and throws when fonts are missing,
 * so the failure tests point it at a nearly empty temporary folder and read the exception's text.
 * The tests that load successfully rely on the Noto fonts installed on the machine.
 */
#include "support/ScopedEnv.h"
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the build's temp dir, removed afterwards.
struct TempDir {
    // The process id and the test's name keep runs and tests that overlap in time out of each
    // other's folder.
    fs::path path = fs::temp_directory_path() / ("citydrive-fonts-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    // remove_all deletes a symbolic link itself and does not follow it, so a linked system font
    // stays in place.
    ~TempDir() { fs::remove_all(path); }
};


// Gives the message of the error thrown while loading, or an empty string if loading succeeds.
// Other exception types pass through and fail the test.
std::string LoadError(const FontConfig& config) {
    try {
        FontLibrary fonts(config);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(FontLibrary, LoadsEveryFaceOfTheChain) {
    const FontLibrary fonts;
    // Indexed by FaceId, so the names have to stand in the order of its values.
    const char* families[FaceCount] = {"Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Thai",
                                       "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK TC"};
    for (int face = 0; face < FaceCount; ++face) {
        EXPECT_EQ(fonts.FamilyName(FaceId(face)), families[face]);
        EXPECT_GT(fonts.Metrics(FaceId(face)).ascent, 0.5f);
    }
    // The Latin face covers Cyrillic as well, but Thai has to come from its own face further down
    // the chain.
    EXPECT_TRUE(fonts.HasGlyph(LatinFace, U'Ж'));
    EXPECT_TRUE(fonts.HasGlyph(KoreanFace, U'한'));
    EXPECT_FALSE(fonts.HasGlyph(LatinFace, U'ก'));
}

TEST(FontLibrary, MissingFontsAreOneErrorNamingEachOne) {
    TempDir dir;
    // One font is present, so the test can also check that the error leaves out what was found.
    fs::create_symlink("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", dir.path / "NotoSans-Regular.ttf");
    ScopedLogCapture log;
    const std::string error = LoadError({dir.path.string()});
    EXPECT_NE(error.find(dir.path.string()), std::string::npos) << error;
    for (const char* missing : {"NotoSansArabic-Regular.ttf", "NotoSansHebrew-Regular.ttf", "NotoSansThai-Regular.ttf",
                                "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK TC"}) {
        EXPECT_NE(error.find(missing), std::string::npos) << missing << " not named in: " << error;
    }
    // The longer names cannot match by accident: in NotoSansArabic-Regular.ttf no hyphen follows
    // NotoSans.
    EXPECT_EQ(error.find("NotoSans-Regular.ttf"), std::string::npos) << "the font that was there is named: " << error;
    // Seven fonts are missing, yet they are logged as one entry.
    ASSERT_EQ(log.Sink().Entries().size(), 1u);
    EXPECT_EQ(log.Sink().Entries()[0].level, LogLevel::Error);
}

TEST(FontLibrary, EnvironmentFolderWinsOverTheSetting) {
    TempDir dir;
    ScopedEnv env("CITYDRIVE_FONT_DIR", dir.path.string());
    ScopedLogCapture log;
    // The setting names the system's fonts, so an error about the empty folder proves that the
    // variable was used.
    const std::string error = LoadError({"/usr/share/fonts"});
    EXPECT_NE(error.find("Missing fonts under " + dir.path.string()), std::string::npos) << error;
}

TEST(FontLibrary, CjkFaceFollowsTheLanguageTag) {
    const std::pair<const char*, FaceId> cases[] = {
        {"ja", JapaneseFace},        {"ja-JP", JapaneseFace},     {"ko", KoreanFace},
        {"zh", SimplifiedFace},      {"zh-Hans", SimplifiedFace}, {"zh-CN", SimplifiedFace},
        {"zh_TW", TraditionalFace},  {"zh-Hant", TraditionalFace}, {"zh-HK", TraditionalFace},
        {"en", JapaneseFace},        {"", JapaneseFace},
    };
    // Hyphen and underscore both separate the region. TW, HK and Hant select the traditional face,
    // the other zh tags the simplified one, and English or an empty tag falls back to Japanese.
    for (const auto& [tag, face] : cases) EXPECT_EQ(FontLibrary::CjkFaceFor(tag), face) << tag;
}
