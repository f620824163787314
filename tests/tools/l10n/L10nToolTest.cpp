/*
 * Runs the citydrive-l10n binary through a shell and checks its exit status, its printed text and
 * the files it leaves. The fixture gives the tool a temporary data folder and points this process
 * at the same one, so the tests can load the authoring copy the tool has just written. A new
 * folder has no authoring copy, so a test imports a CSV before it asks for missing texts,
 * translates or publishes. Translation talks to a local server with a scripted answer, and
 * publishing goes to a temporary assets folder named by an environment variable.
 */
#include "support/LocalServer.h"
#include "support/ScopedEnv.h"
#include "TempDir.h"

#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// A status of -1 means the command did not exit normally; otherwise it is the exit code.
struct Outcome {
    int status;
    std::string output; // stdout and stderr together
};

// Runs citydrive-l10n on a temporary data folder.
class L10nToolTest : public ::testing::Test {
protected:
    // The tool inherits this process's environment, so settings from the developer's shell would
    // change what it does. Clearing them here also removes a key left behind by a test that an
    // ASSERT ended early.
    void SetUp() override {
        ::unsetenv("CITYDRIVE_TRANSLATE_ENDPOINT");
        ::unsetenv("CITYDRIVE_TRANSLATE_KEY");
        // The same folder that Tool passes as --data, so Prefix::Localize() names the file the
        // tool writes.
        Prefix::UseDataFolder(data.Path());
    }

    Outcome Tool(const std::string& args) const {
        // popen reads stdout only, so stderr is joined to it to make error messages visible to the
        // tests.
        const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-l10n --data '" + data.Path() + "' " + args + " 2>&1";
        Outcome run{-1, ""};
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        // Reads until the tool closes its end, before pclose waits for it; a tool with much to
        // print could otherwise block on a full pipe. The buffer has no terminating zero, hence
        // the append by length.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    // data is the tool's own folder; files holds the CSVs that go in and out, so they never mix
    // with the authoring copy.
    TempDir data, files;
};

} // namespace

// A round trip: with no authoring copy yet, export writes the shipped entries, and importing that
// CSV must give a copy with the same texts in the same order.
TEST_F(L10nToolTest, ExportImportAndStatsMoveTheShippedEntriesIntoTheAuthoringCopy) {
    const std::string csv = files / "shipped.csv";
    Outcome run = Tool("export '" + csv + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The three leading bytes are the UTF-8 byte order mark. The header fixes the order of the
    // language columns as well as their names.
    EXPECT_TRUE(TempDir::Read(csv).starts_with(
        "\xEF\xBB\xBFWordId;English;Turkish;Arabic;French;German;Indonesian;Italian;Japanese;Portuguese;Russian;"
        "Spanish;Korean;Swedish;Thai;Ukrainian;ChineseSimplified;Hungarian\n"));

    // Nothing has been imported yet, so asking for the authoring copy by name must fail instead of
    // falling back to the shipped entries.
    run = Tool("export --authoring '" + (files / "none.csv") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("there is no authoring copy"), std::string::npos) << run.output;

    run = Tool("import '" + csv + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto copy = Utils::LoadDataEditor<std::vector<LocalizeData>>(Prefix::Localize());
    const auto shipped = Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId);
    ASSERT_TRUE(copy && shipped);
    ASSERT_EQ(copy->size(), shipped->size());
    for (std::size_t i = 0; i < copy->size(); ++i) EXPECT_EQ((*copy)[i].WordContainer, (*shipped)[i].WordContainer);

    run = Tool("stats");
    EXPECT_NE(run.output.find("(authoring copy)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Korean"), std::string::npos) << run.output;
}

TEST_F(L10nToolTest, MissingListsTheEmptyTextsPerLanguage) {
    // Row B ends before the Korean column and row C has it empty; both count as missing, which
    // makes 2.
    const std::string csv = files.Write("gaps.csv", "WordId;English;Korean\nA;a;가\nB;b\nC;c;\n");
    ASSERT_EQ(Tool("import '" + csv + "'").status, 0);
    const Outcome run = Tool("missing");
    EXPECT_NE(run.output.find("Korean: 2 missing\n  B\n  C\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("English: 0 missing"), std::string::npos) << run.output;
}

TEST_F(L10nToolTest, TranslateFillsTheEmptyTextsThroughTheServiceAndNeverShowsTheKey) {
    const std::string key = "sk-tool-test-key-42";
    ::setenv("CITYDRIVE_TRANSLATE_KEY", key.c_str(), 1);
    // A already has its Korean text, B and C lack it, and D has no English either, so exactly two
    // texts can be translated.
    const std::string csv = files.Write("gaps.csv", "WordId;English;Korean\nA;a;가\nB;b\nC;c;\nD;;\n");
    ASSERT_EQ(Tool("import '" + csv + "'").status, 0);
    LocalServer server;
    // One scripted answer serves both requests. The space and line break around its text must be
    // gone from the stored words.
    server.Script({{200, R"({"choices": [{"message": {"role": "assistant", "content": " 번역\n"}}]})"}});

    // The language is given in lower case on purpose: the name is matched whatever its case.
    const Outcome run = Tool("translate --language korean --endpoint " + server.Address());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Korean: 2/2 translated, 0 failed"), std::string::npos) << run.output;
    // The key must reach the server in the authorization header, checked below, but never the
    // printed output.
    EXPECT_EQ(run.output.find(key), std::string::npos) << run.output;

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u) << "D has no English text to start from";
    EXPECT_EQ(seen[0].authorization, "Bearer " + key);
    const auto copy = Utils::LoadDataEditor<std::vector<LocalizeData>>(Prefix::Localize());
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)[1].WordContainer, (std::vector<Word>{{L::English, "b"}, {L::Korean, "번역"}}));
    EXPECT_EQ((*copy)[2].WordContainer, (std::vector<Word>{{L::English, "c"}, {L::Korean, "번역"}}));
    ::unsetenv("CITYDRIVE_TRANSLATE_KEY");
}

TEST_F(L10nToolTest, TranslateAsksForWhatItLacks) {
    Outcome run = Tool("translate --language Korean");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("pass --endpoint URL"), std::string::npos) << run.output;

    // An endpoint is given here so that the misspelt language is the only thing left to complain
    // about.
    run = Tool("translate --language Turkis --endpoint http://127.0.0.1:9");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("did you mean Turkish?"), std::string::npos) << run.output;

    run = Tool("frobnicate");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
}

// An import replaces the whole authoring copy, so a file that holds no entries is refused and
// the copy it replaces is kept beside it.
TEST_F(L10nToolTest, ImportRefusesAFileWithoutEntriesAndKeepsWhatItReplaces) {
    const std::string first = files.Write("first.csv", "WordId;English\nA;first\n");
    ASSERT_EQ(Tool("import '" + first + "'").status, 0);
    // The bytes of the first copy: refused imports must leave them in place, and the accepted one
    // must move them to the backup.
    const std::string before = TempDir::Read(Prefix::Localize());

    const std::pair<std::string, const char*> refused[] = {
        {files.Write("empty.csv", ""), "is empty"},
        {files.Write("headerless.csv", "A;a\nB;b\n"), "its first line is no header"},
        {files.Write("header-only.csv", "WordId;English\n"), "holds no entries"},
        {files.Write("no-language.csv", "WordId;Klingon\nA;tlh\n"), "holds no texts in any language"},
        {files.Path(), "is a folder, not a file"},
    };
    for (const auto& [file, why] : refused) {
        const Outcome run = Tool("import '" + file + "'");
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_NE(run.output.find(why), std::string::npos) << run.output;
        EXPECT_EQ(TempDir::Read(Prefix::Localize()), before) << file << ": the authoring copy was changed";
    }

    // Windows line ends: the carriage return must not become part of the last column's name or
    // text.
    const std::string second = files.Write("second.csv", "WordId;English\r\nA;second\r\n");
    const Outcome run = Tool("import '" + second + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto at = run.output.find("the copy it replaced is kept as ");
    ASSERT_NE(at, std::string::npos) << run.output;
    // 32 is the length of the phrase searched for above. With the phrase at 10 and the line's end
    // at 60, the path starts at 42 and is 18 characters long.
    const std::string backup = run.output.substr(at + 32, run.output.find('\n', at) - at - 32);
    EXPECT_EQ(TempDir::Read(backup), before);
    EXPECT_EQ(Utils::LoadDataEditor<std::vector<LocalizeData>>(Prefix::Localize())->at(0).WordContainer,
              (std::vector<Word>{{L::English, "second"}}));
}

// A translation reaches the game when the authoring copy is published over the shipped resources.
TEST_F(L10nToolTest, PublishWritesTheAuthoringCopyAsTheShippedResourceAndShowsWhatChanged) {
    TempDir assets;
    std::filesystem::create_directories(assets / "localization");
    assets.Write("localization/AILocalize.json", R"([
  {"WordId": "KEPT", "WordContainer": [["English", "kept"]]},
  {"WordId": "GONE", "WordContainer": [["English", "gone"]]},
  {"WordId": "EDITED", "WordContainer": [["English", "old"], ["Korean", "옛"]]}
]
)");
    // The tool inherits this variable, so publish writes into the temporary folder and not over
    // the real shipped resource.
    ScopedEnv assetsDir("CITYDRIVE_ASSETS_DIR", assets.Path());
    Outcome run = Tool("publish");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("there is no authoring copy"), std::string::npos) << run.output;

    // One row for each outcome: KEPT is unchanged, EDITED differs in English only, NEW is added,
    // and GONE is removed by being left out.
    const std::string csv = files.Write("edited.csv", "WordId;English;Korean\nKEPT;kept\nEDITED;new;옛\nNEW;fresh;새\n");
    ASSERT_EQ(Tool("import '" + csv + "'").status, 0);
    run = Tool("publish");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("added: NEW\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("removed: GONE\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("changed: EDITED (English)\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("KEPT"), std::string::npos) << run.output;
    const std::string published = TempDir::Read(assets / "localization/AILocalize.json");
    // The layout is compared exactly: entries in the order of the CSV, one text to a line.
    EXPECT_EQ(published, R"([
  {"WordId": "KEPT", "WordContainer": [
    ["English", "kept"]
  ]},
  {"WordId": "EDITED", "WordContainer": [
    ["English", "new"],
    ["Korean", "옛"]
  ]},
  {"WordId": "NEW", "WordContainer": [
    ["English", "fresh"],
    ["Korean", "새"]
  ]}
]
)");

    // Publishing again with nothing edited must report no changes and leave the file byte for byte
    // the same.
    run = Tool("publish");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no changes"), std::string::npos) << run.output;
    EXPECT_EQ(TempDir::Read(assets / "localization/AILocalize.json"), published);
}
