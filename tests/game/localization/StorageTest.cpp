/*
 * Checks that localization data survives a trip through disk and that damaged bytes are refused
 * with a DataError. Records go out through Utils::SaveDataEditor and come back through
 * Utils::LoadDataEditor, while BinaryEncoding is called directly where a test needs to alter the
 * encoded bytes. Tests that touch the disk work in a fresh TempDir. Permissions, file replacement,
 * deletion and the paths built by Prefix are covered as well.
 */
#include "TempDir.h"

#include "engine/core/Log.h"
#include "game/localization/BinaryEncoding.h"
#include "game/localization/DataError.h"
#include "game/localization/PanelOptions.h"
#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// Three awkward entries: one with work in progress and a chat, one entirely blank, and one with a
// line break and semicolon in its id.
std::vector<LocalizeData> SampleEntries() {
    LocalizeData a;
    a.WordId = "BUSTED";
    a.WordContainer = {{L::Thai, "ถูกจับแล้ว"}, {L::English, ""}, {L::Turkish, "YAKALANDIN"}};
    a.IsHaveProcess = true;
    a.Chat = std::make_shared<Chat>();
    a.Chat->UserMessage("hello");
    LocalizeData b;
    b.WordId = "";
    LocalizeData c;
    c.WordId = "line\nbreak;semi";
    // The explicit length of 8 keeps the embedded NUL (3 + 1 + 4 bytes); without it the string
    // would end at "nul". The value 77 checks that a language number is stored as it is.
    c.WordContainer = {{static_cast<L>(77), "out of range"}, {L::Hungarian, std::string("nul\0byte", 8)}};
    return {a, b, c};
}

// The mask drops the file type bits and leaves the permissions. If stat fails, the zeroed struct
// gives 0, which fails the permission checks below.
mode_t Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(Storage, EntriesComeBackExactlyWithTheTransientFieldsCleared) {
    TempDir dir;
    const auto saved = SampleEntries();
    Utils::SaveDataEditor(saved, dir / "AILocalize.txt");

    const auto loaded = Utils::LoadDataEditor<std::vector<LocalizeData>>(dir / "AILocalize.txt");
    // The loop dereferences the optional and indexes both lists, so a missing result or a size
    // mismatch has to stop the test first.
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ((*loaded)[i].WordId, saved[i].WordId);
        EXPECT_EQ((*loaded)[i].WordContainer, saved[i].WordContainer);
        // The first sample was saved with the flag set and a chat attached, so these two checks
        // fail if either is carried through the file.
        EXPECT_FALSE((*loaded)[i].IsHaveProcess);
        EXPECT_EQ((*loaded)[i].Chat, nullptr);
    }
}

TEST(Storage, EveryStoredTypeRoundTrips) {
    TempDir dir;
    const std::vector<LanguageType> rows = {{L::Korean, true}, {L::English, false}, {static_cast<L>(-3), true}};
    Utils::SaveDataEditor(rows, dir / "rows");
    EXPECT_EQ(Utils::LoadDataEditor<std::vector<LanguageType>>(dir / "rows"), rows);

    Utils::SaveDataEditor(L::ChineseTraditional, dir / "lang");
    EXPECT_EQ(Utils::LoadDataEditor<L>(dir / "lang"), L::ChineseTraditional);

    // denorm_min is the smallest positive float; rounding it through short text or flushing it to
    // zero would break the equality.
    PanelOptions options{"sk-key", true, 0.25f, std::numeric_limits<float>::denorm_min(), -7, ""};
    Utils::SaveDataEditor(options, dir / "options");
    EXPECT_EQ(Utils::LoadDataEditor<PanelOptions>(dir / "options"), options);

    // A missing file is an empty optional and not an error, unlike a file that exists but cannot
    // be decoded.
    EXPECT_EQ(Utils::LoadDataEditor<PanelOptions>(dir / "missing"), std::nullopt);
    EXPECT_EQ(PanelOptions{}, (PanelOptions{"", false, 0.5f, 0.1f, 2048, ""})) << "construction defaults";
}

TEST(Storage, UnreadableBytesAreAClearErrorNamingTheFile) {
    TempDir dir;
    const std::string good = BinaryEncoding::Encode(SampleEntries());
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    std::string otherVersion = good;
    // Byte 4 follows the four-byte VTRL mark and holds the version, so the message has to quote 9.
    otherVersion[4] = 9;
    // Each row pairs bytes with the phrase its error must contain. The last one is an intact
    // eight-byte header, its length given explicitly to keep the zero bytes, followed by a count
    // of 2147483647 with no entries behind it.
    const Case cases[] = {
        {"text", "hello, this is not a save", "not a saved localization file"},
        {"empty", "", "not a saved localization file"},
        {"version", otherVersion, "format version 9"},
        {"kind", BinaryEncoding::Encode(PanelOptions{}), "holds tool options, not localization entries"},
        {"truncated", good.substr(0, good.size() - 3), "truncated"},
        {"trailing", good + "x", "after the end"},
        {"huge count", std::string("VTRL\x01\0\x01\0", 8) + "\xff\xff\xff\x7f", "does not fit"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.Write(c.name, c.bytes);
        try {
            Utils::LoadDataEditor<std::vector<LocalizeData>>(file);
            // Reached only when nothing was thrown. An exception of another type passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(Storage, ABadYesNoByteIsRejectedRatherThanRead) {
    std::string bytes = BinaryEncoding::Encode(std::vector<LanguageType>{{L::English, true}});
    // The last byte of the encoded row is its flag, and 2 is neither yes nor no.
    bytes.back() = 2;
    EXPECT_THROW(BinaryEncoding::Decode<std::vector<LanguageType>>(bytes), DataError);
}

TEST(Storage, TheOptionsFileIsOwnerOnlyAndItsKeyNeverAppearsInAnError) {
    TempDir dir;
    const std::string file = dir / "PanelOptions.txt";
    // The file exists with mode 0644 beforehand, which shows that saving over a readable file also
    // tightens it to 0600.
    dir.Write("PanelOptions.txt", "an older, world-readable file");
    ::chmod(file.c_str(), 0644);

    Utils::SaveDataEditor(PanelOptions{"sk-very-secret", false, 0.5f, 0.1f, 2048, "prompt"}, file);
    EXPECT_EQ(Mode(file), 0600u);

    std::string bytes = TempDir::Read(file);
    // Cutting two bytes makes decoding fail while the key is still in the file, so an error that
    // quoted the contents would expose it.
    dir.Write("PanelOptions.txt", bytes.substr(0, bytes.size() - 2));
    try {
        Utils::LoadDataEditor<PanelOptions>(file);
        ADD_FAILURE() << "a truncated options file loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()).find("sk-very"), std::string::npos) << e.what();
    }

    Utils::SaveDataEditor(std::vector<LocalizeData>{}, dir / "entries");
    // For entries only the owner's read and write bits are checked; the other bits may vary with
    // the umask.
    EXPECT_EQ(Mode(dir / "entries") & 0600, 0600u);
}

TEST(Storage, SavingCreatesTheFoldersAndReplacesTheWholeFile) {
    TempDir dir;
    const std::string file = dir / "Vantrel/Resources/AILocalize.txt";
    Utils::SaveDataEditor(SampleEntries(), file);
    // The second save is much shorter. Leftover bytes of the first would make the load fail, since
    // the decoder rejects anything after the end.
    Utils::SaveDataEditor(std::vector<LocalizeData>{}, file);
    EXPECT_EQ(Utils::LoadDataEditor<std::vector<LocalizeData>>(file)->size(), 0u);
    // No file with the ".saving" suffix may remain beside the finished one.
    EXPECT_FALSE(Utils::FileExist(file + ".saving"));
}

TEST(Storage, DeletingAMissingFileLogsAndChangesNothing) {
    TempDir dir;
    const std::string file = dir.Write("a.txt", "x");
    engine::ScopedLogCapture log;
    Utils::DeleteData(file);
    EXPECT_FALSE(Utils::FileExist(file));
    // Deleting an existing file must not log the message, so the later match can only come from
    // the second call.
    EXPECT_FALSE(log.Contains("Save file could not find !"));
    Utils::DeleteData(file);
    EXPECT_TRUE(log.Contains("Save file could not find !"));
}

TEST(Prefix, AuthoringPathsLieUnderTheDataFolder) {
    Prefix::UseDataFolder("/data");
    EXPECT_EQ(Prefix::Localize(), "/data/Vantrel/Resources/AILocalize.txt");
    EXPECT_EQ(Prefix::DefaultLanguage(), "/data/Vantrel/Resources/DefaultLanguage.txt");
    EXPECT_EQ(Prefix::SupportedLanguage(), "/data/Vantrel/Resources/SupportedLanguage.txt");
    // The preferred language and the tool options sit directly in the data folder, not under
    // Vantrel/Resources like the other three.
    EXPECT_EQ(Prefix::PreferLanguage(), "/data/PreferLanguage.txt");
    EXPECT_EQ(Prefix::PanelOptions(), "/data/PanelOptions.txt");
}
