/*
 * Checks the path word entries take to semicolon-separated text and back, and two text helpers
 * next to it. ConvertToCsv is compared as a string, while the loading tests put a file into a
 * TempDir and compare what LoadCsv returns. Each of them builds its own folder and data, so they
 * share no state and can run in any order. The last two tests cover the edit distance and the
 * language parsing.
 */
#include "TempDir.h"

#include "engine/core/Log.h"
#include "game/localization/DataError.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

LocalizeData Entry(std::string id, std::vector<Word> words) {
    LocalizeData e;
    e.WordId = std::move(id);
    e.WordContainer = std::move(words);
    return e;
}

// The file name is the same for each call, and the header test below compares its error texts with
// exactly this path.
std::vector<LocalizeData> Load(const TempDir& dir, std::string_view csv) {
    return Utils::LoadCsv(dir.Write("in.csv", csv));
}

} // namespace

TEST(Csv, HeaderHasEveryLanguageInOrderOfFirstAppearanceAndRowsFollowIt) {
    const std::vector<LocalizeData> entries = {
        Entry("A", {{L::Turkish, "a-tr"}, {L::English, "a-en"}}),
        Entry("B", {{L::Thai, "b-th"}, {L::Turkish, "b-tr"}}),
        Entry("C", {}),
    };
    // Entry A brings in Turkish and English, and B adds Thai. B has no English, so an empty cell
    // keeps its Thai text under the third language; C has no words, so its row stops after the id.
    EXPECT_EQ(Utils::ConvertToCsv(entries), "WordId;Turkish;English;Thai\n"
                                            "A;a-tr;a-en\n"
                                            "B;b-tr;;b-th\n"
                                            "C\n");
    EXPECT_EQ(Utils::ConvertToCsv({}), "WordId\n");
}

TEST(Csv, TextsAreTrimmedAtTheEndAndEscaped) {
    // Trimming has to come before escaping, or the last line break of "two\nlines\n" would end up
    // as a second {newLine}. The French text shows that trimming also covers the no-break space
    // and the ideographic space, and the German one that braces and a lone slash pass unchanged.
    const std::vector<LocalizeData> entries = {
        Entry("A", {{L::English, "two\nlines\n"}, {L::French, "a;b \t\u00A0\u3000"}, {L::German, "{x}/"}}),
    };
    EXPECT_EQ(Utils::ConvertToCsv(entries), "WordId;English;French;German\n"
                                            "A;two{newLine}lines;a{comma}b;{x}/\n");
}

TEST(Csv, SaveAndLoadKeepTextsExceptTheDocumentedLosses) {
    TempDir dir;
    const std::vector<LocalizeData> entries = {
        Entry("FULL", {{L::English, "one\ntwo"}, {L::Turkish, "a;b"}, {L::Korean, "상점"}}),
        Entry("GAP", {{L::English, "x"}, {L::Turkish, ""}, {L::Korean, "z"}}),
        Entry("TAIL", {{L::English, "x"}, {L::Turkish, ""}, {L::Korean, ""}}),
        Entry("TRIM", {{L::English, "ends in a break\n"}}),
    };
    const std::string file = dir / "out.csv";
    Utils::SaveCsv(entries, file);
    // SaveCsv puts the byte order mark in front; the string from ConvertToCsv begins directly with
    // WordId.
    EXPECT_TRUE(TempDir::Read(file).starts_with("\xEF\xBB\xBFWordId;English;Turkish;Korean\n"));

    const auto loaded = Utils::LoadCsv(file);
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[0].WordContainer, entries[0].WordContainer);
    // A middle cell must be present to keep later ones in their columns, so GAP gets its empty
    // Turkish word back. Nothing after the last filled cell of TAIL needs a place, so its Turkish
    // and Korean words are gone after a load.
    EXPECT_EQ(loaded[1].WordContainer, entries[1].WordContainer) << "an empty text in the middle comes back";
    EXPECT_EQ(loaded[2].WordContainer, (std::vector<Word>{{L::English, "x"}})) << "empty texts at the end are lost";
    EXPECT_EQ(loaded[3].WordContainer, (std::vector<Word>{{L::English, "ends in a break"}}));
    EXPECT_EQ(loaded[3].WordId, "TRIM");
}

TEST(Csv, ReadingAcceptsTheOtherSemicolonEscapeAndNoByteOrderMark) {
    TempDir dir;
    // The writer produces {comma} for a semicolon, but the reader also takes a slash before it:
    // "x/;y" stays one cell and becomes "x;y".
    const auto loaded = Load(dir, "WordId;English\nA;x/;y{comma}z{newLine}w\n");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].WordContainer, (std::vector<Word>{{L::English, "x;y;z\nw"}}));
}

TEST(Csv, HeaderCellsIgnoreLetterCaseAndUnknownOnesAreLoggedAndDropped) {
    TempDir dir;
    engine::ScopedLogCapture log;
    // Klingon is dropped as a language but still counts as a column: "tlh" is skipped and "th"
    // lands under Thai. Row B is shorter than the header and simply gets fewer words.
    const auto loaded = Load(dir, "WordId;german;Klingon;THAI\nA;de;tlh;th\nB;de2\n");
    EXPECT_TRUE(log.Contains("Klingon is not a supported language. Check the spelling or add it inside Settings Window"));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].WordContainer, (std::vector<Word>{{L::German, "de"}, {L::Thai, "th"}}));
    EXPECT_EQ(loaded[1].WordContainer, (std::vector<Word>{{L::German, "de2"}}));
}

TEST(Csv, TheFirstBlankLineEndsTheLoadAndRowsWithoutIdAreSkipped) {
    TempDir dir;
    // The row with an empty id is passed over and reading goes on to B, whereas the blank line
    // stops it, so C is not loaded.
    const auto loaded = Load(dir, "WordId;English\nA;a\n;orphan\nB;b\n\nC;c\n");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].WordId, "A");
    EXPECT_EQ(loaded[1].WordId, "B");
}

// What spreadsheet programs write.
TEST(Csv, LinesMayEndInCarriageReturnAndLineFeed) {
    TempDir dir;
    engine::ScopedLogCapture log;
    // A carriage return left on the lines would become part of the last header cell, so that
    // Korean is no longer recognised, and would keep the fourth line from counting as blank.
    const auto loaded = Load(dir, "\xEF\xBB\xBFWordId;English;Korean\r\nA;a;\xEA\xB0\x80\r\nB;b\r\n\r\nC;c\r\n");
    EXPECT_TRUE(log.Sink().Entries().empty()) << "every header cell is a language";
    ASSERT_EQ(loaded.size(), 2u) << "the blank line still ends the load";
    EXPECT_EQ(loaded[0].WordContainer, (std::vector<Word>{{L::English, "a"}, {L::Korean, "\xEA\xB0\x80"}}));
    EXPECT_EQ(loaded[1].WordContainer, (std::vector<Word>{{L::English, "b"}}));
}

// Such a file would replace every entry with nothing.
TEST(Csv, AFileWithoutAHeaderFailsTheLoad) {
    TempDir dir;
    // The second case holds only a mark and a line break, so both must be taken off before the
    // check for emptiness. The fourth has language names but no WordId in front, which is not
    // enough for a header.
    const std::pair<const char*, const char*> cases[] = {
        {"", "is empty"},
        {"\xEF\xBB\xBF\r\n", "is empty"},
        {"A;a\nB;b\n", "its first line is no header: it must start with WordId"},
        {"English;Turkish\nA;a;b\n", "its first line is no header: it must start with WordId"},
    };
    for (const auto& [text, why] : cases) {
        try {
            Load(dir, text);
            // Reached only when nothing was thrown; without it a file that loads would pass the
            // test unnoticed.
            ADD_FAILURE() << "loaded: " << text;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), dir / "in.csv" + ": " + why);
        }
    }
    try {
        Utils::LoadCsv(dir.Path());
        ADD_FAILURE() << "a folder loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), dir.Path() + ": is a folder, not a file");
    }
}

TEST(Csv, ARowWithMoreCellsThanTheHeaderFailsTheWholeLoad) {
    TempDir dir;
    // Row B has three cells under two columns. The exception also discards row A, which was fine,
    // so a caller gets either the whole file or nothing.
    EXPECT_THROW(Load(dir, "WordId;English\nA;a\nB;b;extra\n"), DataError);
    EXPECT_THROW(Utils::LoadCsv(dir / "no-such.csv"), DataError);
}

TEST(Csv, AWordIdIsWrittenUnescapedSoASeparatorInItBreaksItsRow) {
    TempDir dir;
    const std::string file = dir / "ids.csv";
    // The header becomes WordId;English;Thai. The first row reads "A;B;x", which shifts B to
    // English and x to Thai, and the second splits into "L1" and "L2;y". Entry C is needed for its
    // Thai column: with English alone, "A;B;x" would have too many cells and the load would throw.
    Utils::SaveCsv({Entry("A;B", {{L::English, "x"}}), Entry("L1\nL2", {{L::English, "y"}}),
                    Entry("C", {{L::English, "c"}, {L::Thai, "t"}})},
                   file);
    const auto loaded = Utils::LoadCsv(file);
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[0].WordId, "A");
    EXPECT_EQ(loaded[0].WordContainer, (std::vector<Word>{{L::English, "B"}, {L::Thai, "x"}}));
    EXPECT_EQ(loaded[1].WordId, "L1");
    EXPECT_TRUE(loaded[1].WordContainer.empty());
    EXPECT_EQ(loaded[2].WordId, "L2");
    EXPECT_EQ(loaded[3].WordId, "C");
}

TEST(TextUtils, LevenshteinDistanceCountsUtf16UnitsCaseSensitively) {
    // "ğ" is one unit although it takes two bytes in UTF-8, and the emoji is a surrogate pair, so
    // removing it costs 2.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"", "", 0},          {"kitten", "sitting", 3}, {"Turkis", "Turkish", 1}, {"english", "English", 1},
        {"abc", "", 3},       {"ğ", "g", 1},            {"😀", "", 2},            {"日本", "日本語", 1},
    };
    for (const auto& [a, b, d] : cases) {
        EXPECT_EQ(Utils::LevenshteinDistance(a, b), d) << a << " / " << b;
        // The distance must not depend on the order of the arguments, so each pair is also
        // measured the other way round.
        EXPECT_EQ(Utils::LevenshteinDistance(b, a), d) << b << " / " << a;
    }
}

TEST(TextUtils, TryParseTakesTheNearestMemberAndTheLowerValueOnATie) {
    // "ChineseSimple" is 4 insertions away from ChineseSimplified but 6 deletions from Chinese, so
    // the longer name wins. "english" needs one substitution, as letter case counts in the
    // distance.
    const std::pair<const char*, L> cases[] = {
        {"Turkis", L::Turkish}, {"english", L::English}, {"Korean", L::Korean},
        {"Chinese", L::Chinese}, {"ChineseSimple", L::ChineseSimplified},
        {"Svenska", L::French}, // 5 from French, Greek and Slovak alike: the lowest value wins
    };
    for (const auto& [input, expected] : cases) {
        // Starts from a language that none of the cases expects, so a result left unwritten shows
        // up. TryParse returns true even for "Svenska", so true does not mean that the name
        // matched exactly.
        L result = L::Hungarian;
        EXPECT_TRUE(Utils::TryParse(input, result));
        EXPECT_EQ(result, expected) << input;
    }
}
