/*
 * Checks how an entry's words follow a selection of languages, and the queries on an entry.
 * Execute changes the entry in place, so the tests compare its word list after the call; Languages
 * reduces that list to its order, apart from the texts.
 */
#include "game/localization/LocalizeData.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

std::vector<L> Languages(const LocalizeData& entry) {
    std::vector<L> out;
    for (const Word& w : entry.WordContainer) out.push_back(w.supportedLanguage);
    return out;
}

LocalizeData Entry(std::vector<Word> words) {
    LocalizeData e;
    e.WordId = "BUSTED";
    e.WordContainer = std::move(words);
    return e;
}

} // namespace

TEST(LocalizeData, ExecuteAddsSelectedLanguagesAtTheEndAndRemovesTheOthersKeepingOrderAndTexts) {
    LocalizeData e = Entry({{L::Turkish, "YAKALANDIN"}, {L::English, "BUSTED"}, {L::German, "ERWISCHT"}});
    // Turkish and English keep the entry's order although the selection names them the other way
    // round. German is removed, and Russian and Thai are appended in the selection's order with
    // empty texts.
    const std::vector<LanguageType> selection = {
        {L::Russian, true}, {L::English, true}, {L::German, false}, {L::Turkish, true}, {L::Thai, true}};

    e.Execute(selection);

    EXPECT_EQ(Languages(e), (std::vector<L>{L::Turkish, L::English, L::Russian, L::Thai}));
    EXPECT_EQ(e.WordContainer[0].translatedWord, "YAKALANDIN");
    EXPECT_EQ(e.WordContainer[1].translatedWord, "BUSTED");
    EXPECT_EQ(e.WordContainer[2].translatedWord, "");

    const LocalizeData before = e;
    e.Execute(selection);
    EXPECT_EQ(e.WordContainer, before.WordContainer) << "the same selection twice changes nothing";
}

TEST(LocalizeData, ExecuteAfterDeselectingOneLanguageRemovesOnlyThatWord) {
    LocalizeData e = Entry({{L::English, "a"}, {L::French, "b"}, {L::Korean, "c"}});
    e.Execute({{L::English, true}, {L::French, false}, {L::Korean, true}});
    EXPECT_EQ(e.WordContainer, (std::vector<Word>{{L::English, "a"}, {L::Korean, "c"}}));
}

TEST(LocalizeData, ExecuteWithNothingSelectedEmptiesTheEntry) {
    LocalizeData e = Entry({{L::English, "a"}, {L::French, "b"}});
    // French is not in the selection at all and is removed just like English, which is there but
    // not selected. An empty selection therefore clears the entry too.
    e.Execute({{L::English, false}});
    EXPECT_TRUE(e.WordContainer.empty());
    e = Entry({{L::English, "a"}});
    e.Execute({});
    EXPECT_TRUE(e.WordContainer.empty());
}

TEST(LocalizeData, IsAnyEmptyIsFalseWithoutWordsAndTrueOnceOneWordHasNoText) {
    // With no words there is none that lacks a text, so the answer is false.
    EXPECT_FALSE(Entry({}).IsAnyEmpty());
    EXPECT_FALSE(Entry({{L::English, "a"}, {L::Thai, "b"}}).IsAnyEmpty());
    EXPECT_TRUE(Entry({{L::English, "a"}, {L::Thai, ""}}).IsAnyEmpty());
}

TEST(LocalizeData, LanguageQueries) {
    const LocalizeData e = Entry({{L::English, "a"}});
    EXPECT_TRUE(e.ContainsInWord(L::English));
    EXPECT_FALSE(e.ContainsInWord(L::Thai));
    // A language counts as contained only when its row is selected; English is listed here, but
    // with false, and the next check expects it to be missing.
    EXPECT_TRUE(LocalizeData::ContainsLanguageType(L::Thai, {{L::English, false}, {L::Thai, true}}));
    EXPECT_FALSE(LocalizeData::ContainsLanguageType(L::English, {{L::English, false}, {L::Thai, true}}));
}

TEST(Word, WriteReplacesTheText) {
    Word w{L::English, "old"};
    w.Write("new");
    EXPECT_EQ(w.translatedWord, "new");
}
