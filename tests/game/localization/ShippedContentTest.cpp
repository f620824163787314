/*
 * Checks the shipped resources themselves: the languages on offer and their positions, a text of
 * bearable length for each listed game word, and an encoding that reproduces the files byte for
 * byte. Shipped selects the asset folder and loads a manager without an engine. The tests read
 * through that manager or decode the files directly, so a changed translation file can fail here
 * without any change to the code.
 */
#include "game/localization/LocalizeManager.h"
#include "game/localization/Prefix.h"
#include "game/localization/ResourceJson.h"
#include "game/localization/StartupLanguage.h"
#include "game/localization/Utf8.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// The words the game's code and screens translate.
const std::vector<std::string> GameWords = {
    // garage titles
    "STORE", "BUYED", "MODIFY", "TUNING", "UPGRADED", "PAINT", "PAINTED", "SKIN", "WHEEL", "CAMBER", "SPOILER",
    "NEON", "WINDOW", "SMOKE", "PLATE", "LVL",
    // mission titles and descriptions
    "STREET RACE", "LAP RACE", "DRIFT KING", "TIME LEFT", "TRAFFIC RACER", "SPEED TRAP", "MAX SPEED", "TRUCK TRAILER",
    "COP CHASE", "LIMOUSINE", "MOTORCYCLE PASSENGER", "HELICOPTER", "Cross the finish line asap.",
    "Race a track three laps.", "Make the longest drifts and collect points.",
    "Get additional time at each checkpoint and complete the race.", "You must pass near the vehicles in traffic.",
    "You must pass as fast as you can.", "Drive as fast as you can in two minutes.",
    "Freely make the longest drifts and collect points.", "Transport the car on the trailer with the truck.",
    "Catch traffic monsters before time runs out.", "Take the lady to her destination in a limousine.",
    "Take the lady to her destination in a motorcycle.", "Cross the finish line asap with helicopter.",
    // HUD, radar tiers and results
    "YOUR SPEED", "AWESOME SPEED", "GREAT SPEED", "GOOD SPEED", "BAD SPEED", "TARGET", "NOW", "LAPS",
    "YOUR TIME SCORE", "DRIFT SCORE", "YOUR DRIFT SCORE", "TIMER", "YOUR REMAINING TIME", "PASSED", "YOUR PASSED CAR",
    "SPEED TIMER", "YOUR MAX SPEED", "DRIFT TIMER", "OFFENDER'S DAMAGE", "DAMAGE", "MISSION CANCELED",
    "MISSION COMPLETE", "MISSION FAILED", "GO!",
    // police
    "COPCHASE", "ESCAPED", "BUSTED", "YOU MUST BE FASTER",
};

// The folder stays selected after the return, and the word test relies on that when it loads the
// entries directly through Utils.
LocalizeManager Shipped() {
    Prefix::UseGameResources(CITYDRIVE_ASSETS_DIR "/localization");
    LocalizeManager m;
    m.Initialize();
    return m;
}

} // namespace

TEST(ShippedContent, OffersSeventeenLanguagesWhereTheStoredPositionsExpectThem) {
    const LocalizeManager m = Shipped();
    EXPECT_EQ(m.defaultLanguage, L::English);
    ASSERT_EQ(m.SupportedLanguages.size(), 17u);
    // The list follows the rows of the resource, so moving or inserting a row shifts the positions
    // behind it. The loop then asks that each position from 0 to 16 leads back to the language at
    // that index.
    EXPECT_EQ(m.SupportedLanguages[11], L::Korean);
    for (int position = 0; position < 17; ++position)
        EXPECT_EQ(StartupLanguage::FromStoredPosition(position, m.SupportedLanguages), m.SupportedLanguages[position])
            << "a player choosing position " << position << " gets another language after a restart";
}

TEST(ShippedContent, EveryGameWordHasAShortTextInEveryOfferedLanguage) {
    LocalizeManager m = Shipped();
    const auto entries = Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId);
    ASSERT_TRUE(entries);
    std::set<std::string> ids;
    for (const LocalizeData& e : *entries) {
        // Insert reports false for an id already present. Lookup stops at the first match, so the
        // texts of a second entry with the same id would not be shown.
        EXPECT_TRUE(ids.insert(e.WordId).second) << "duplicate word id " << e.WordId;
        // Compares only the number of words, but does so for each entry, including those that
        // GameWords does not list; the loop below checks the languages one by one for the listed
        // ids.
        EXPECT_EQ(e.WordContainer.size(), m.SupportedLanguages.size()) << e.WordId;
    }
    for (const std::string& id : GameWords) EXPECT_TRUE(ids.count(id)) << "no entry for " << id;

    for (L language : m.SupportedLanguages) {
        m.ChangeLanguage(language);
        for (const std::string& id : GameWords) {
            const Word* word = m.GetWord(id, language);
            // Stops the test on a missing word, since the pointer is dereferenced right after.
            ASSERT_NE(word, nullptr) << id << " in " << LanguageName(language);
            EXPECT_FALSE(word->translatedWord.empty()) << id << " in " << LanguageName(language);
            const std::size_t english = Utf8::ToUtf16(m.GetWord(id, L::English)->translatedWord).size();
            // The limit is twice the English length plus 4, in UTF-16 units: an English text of 3
            // units allows 10 and one of 20 allows 44. The fixed part gives very short words some
            // room, as their translations can easily be more than twice as long.
            EXPECT_LE(Utf8::ToUtf16(word->translatedWord).size(), 2 * english + 4)
                << id << " in " << LanguageName(language) << " is long for the screen";
        }
    }
}

// Publishing writes the layout the resources ship in, so republishing them changes no byte and a
// published edit shows as the lines it touches.
TEST(ShippedContent, EncodingTheResourcesGivesTheirBytesBack) {
    // The second argument only supplies the type to decode into; its value is overwritten before
    // use.
    const auto same = [](const std::string& name, auto decoded) {
        // Binary mode keeps line endings as they are in the file; a translated one would hide or
        // fake a difference in the comparison.
        std::ifstream in(std::string(CITYDRIVE_ASSETS_DIR "/localization/") + name + ".json", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        decoded = ResourceJson::Decode<decltype(decoded)>(text);
        EXPECT_EQ(ResourceJson::Encode(decoded), text) << name;
    };
    same("AILocalize", std::vector<LocalizeData>{});
    same("SupportedLanguage", std::vector<LanguageType>{});
    same("DefaultLanguage", SupportedLanguage{});
}
