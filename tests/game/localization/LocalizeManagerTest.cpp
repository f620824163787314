/*
 * Exercises the manager that turns word ids into texts: loading its JSON resources, lookup,
 * changing the language, damaged files and its lifetime. The fixture points the resource folder at
 * a temporary directory, and a test writes its files there before the manager loads them. A local
 * LocalizeManager with an explicit Initialize lets load errors reach the test, while Instance,
 * used with an engine, loads by itself and logs them. The last test checks the decoder's error
 * messages without a manager.
 */
#include "TempDir.h"
#include "support/DamagedAssets.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/localization/DataError.h"
#include "game/localization/ILocalize.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/Prefix.h"
#include "game/localization/ResourceJson.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// A manager over resources written into a temporary folder.
class LocalizeManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Prefix::UseGameResources(dir.Path()); }
    // The chosen folder outlives the fixture, so it must be reset before the temporary directory
    // goes away; nullopt returns to the folder of the asset registry.
    void TearDown() override { Prefix::UseGameResources(std::nullopt); }

    // An empty argument writes nothing, so that resource is either absent or still the one from an
    // earlier call in the same test.
    void Resources(const std::string& entries, const std::string& rows = "", const std::string& language = "") {
        if (!entries.empty()) dir.Write("AILocalize.json", entries);
        if (!rows.empty()) dir.Write("SupportedLanguage.json", rows);
        if (!language.empty()) dir.Write("DefaultLanguage.json", language);
    }

    TempDir dir;
};

// The repeats are deliberate: the second BUSTED has a language the first one lacks, and TWICE
// holds two English texts, so the tests can tell which match is taken.
constexpr const char* Entries = R"([
  {"WordId": "BUSTED", "WordContainer": [["English", "BUSTED!"], ["Turkish", "YAKALANDIN"]]},
  {"WordId": "BUSTED", "WordContainer": [["Russian", "second entry"]]},
  {"WordId": "EMPTY", "WordContainer": [["English", ""]]},
  {"WordId": "TWICE", "WordContainer": [["English", "first"], ["English", "second"]]}
])";

// A bound element that shows what the manager gives for its word.
struct FakeLabel : engine::Component, ILocalize {
    explicit FakeLabel(std::string id) : wordId(std::move(id)) {}
    void UpdateLocalize() override { text = LocalizeManager::Instance().Convert(wordId); }
    std::string wordId;
    // Differs from the word id and from its translations, so a label that was not refreshed can be
    // recognised.
    std::string text = "initial";
};

} // namespace

TEST_F(LocalizeManagerTest, LoadsTheThreeResources) {
    // Thai is not selected and must be left out, while Korean and English keep the order of the
    // rows. The default language is independent of this list: Turkish is accepted though no row
    // names it.
    Resources(Entries, R"([{"supportedLanguage": "Korean", "selected": true},
                           {"supportedLanguage": "Thai", "selected": false},
                           {"supportedLanguage": "English", "selected": true}])",
              R"("Turkish")");
    LocalizeManager m;
    m.Initialize();
    EXPECT_TRUE(m.Initialized);
    EXPECT_EQ(m.defaultLanguage, L::Turkish);
    EXPECT_EQ(m.SupportedLanguages, (std::vector<L>{L::Korean, L::English}));
    EXPECT_EQ(m.Convert("BUSTED"), "YAKALANDIN");
}

TEST_F(LocalizeManagerTest, LookupTakesTheFirstMatchAndNeverFallsBackToAnotherLanguage) {
    Resources(Entries);
    LocalizeManager m;
    m.Initialize();
    EXPECT_EQ(m.defaultLanguage, L::English) << "no default resource";
    EXPECT_EQ(m.Convert("BUSTED"), "BUSTED!");
    EXPECT_EQ(m.Convert("TWICE"), "first");
    EXPECT_EQ(m.Convert("EMPTY"), "") << "an empty translation is still the translation";
    EXPECT_EQ(m.Convert("busted"), "busted") << "word ids are case-sensitive";
    EXPECT_EQ(m.Convert("NO SUCH WORD"), "NO SUCH WORD");

    m.ChangeLanguage(L::Russian);
    EXPECT_EQ(m.Convert("BUSTED"), "BUSTED") << "the first BUSTED has no Russian; the second is never consulted";
    // GetWord reports a missing translation as null, where Convert returns the word id, so callers
    // of GetWord have to check before they dereference.
    EXPECT_EQ(m.GetWord("BUSTED", L::Russian), nullptr);
    ASSERT_NE(m.GetWord("BUSTED", L::Turkish), nullptr);
    EXPECT_EQ(m.GetWord("BUSTED", L::Turkish)->translatedWord, "YAKALANDIN");
}

TEST_F(LocalizeManagerTest, MissingResourcesGiveAnEmptyManager) {
    LocalizeManager m;
    m.Initialize();
    EXPECT_TRUE(m.Initialized);
    EXPECT_EQ(m.defaultLanguage, L::English);
    EXPECT_TRUE(m.SupportedLanguages.empty());
    EXPECT_EQ(m.Convert("BUSTED"), "BUSTED");
}

TEST_F(LocalizeManagerTest, AnUnreadableResourceFailsTheLoadAndLeavesNothingHalfSet) {
    // Only the language rows are bad. The entries and the default language are readable, yet
    // neither may be kept: the default stays English and BUSTED finds no translation.
    Resources(Entries, R"([{"supportedLanguage": "Klingon", "selected": true}])", R"("Turkish")");
    LocalizeManager m;
    try {
        m.Initialize();
        FAIL() << "a bad resource loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("SupportedLanguage.json: [0].supportedLanguage: \"Klingon\" is not a language"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(m.Initialized);
    EXPECT_EQ(m.defaultLanguage, L::English);
    EXPECT_EQ(m.Convert("BUSTED"), "BUSTED");

    // Only the first two files are written again; the default language from the first call is
    // still in the folder.
    Resources(Entries, R"([{"supportedLanguage": "Thai", "selected": true}])");
    m.Initialize();
    EXPECT_TRUE(m.Initialized) << "a later try succeeds once the resource is mended";
}

// The resources come from wherever the asset registry reads ($CITYDRIVE_ASSETS_DIR, or a test's copy).
TEST_F(LocalizeManagerTest, TheResourcesAreReadFromTheAssetRegistrysFolder) {
    // Undoes the folder set by SetUp, which would otherwise be read in place of the registry's.
    Prefix::UseGameResources(std::nullopt);
    DamagedAssets assets;
    assets.Write("localization/AILocalize.json", R"([{"WordId": "BUSTED", "WordContainer": [["English", "from the copy"]]}])");
    LocalizeManager m;
    m.Initialize();
    EXPECT_EQ(m.Convert("BUSTED"), "from the copy");
}

// The game goes on: the damage is logged with the file's name and every text shows its word id.
TEST_F(LocalizeManagerTest, TheManagerOfADamagedResourceIsEmptyAndSaysWhichFile) {
    // One text has a number too large to represent and the other breaks off early; both must be
    // reported as invalid JSON.
    for (const char* damaged : {"[{\"WordId\": \"BUSTED\", \"WordContainer\": 1e999}]", "[{\"WordId\": \"BUSTED\""}) {
        Resources(damaged, R"([{"supportedLanguage": "Thai", "selected": true}])", R"("Turkish")");
        // Each pass needs a manager that loads anew, so each has its own engine. The log capture
        // starts before the first call to Instance, because that call does the loading and the
        // reporting.
        engine::Engine engine;
        engine::ScopedLogCapture log;
        LocalizeManager& m = LocalizeManager::Instance();
        // Unlike a direct Initialize, which throws and leaves the flag false, Instance hands out
        // an empty manager that counts as initialized, so the failed load is not tried again.
        EXPECT_TRUE(m.Initialized);
        EXPECT_EQ(m.Convert("BUSTED"), "BUSTED");
        EXPECT_EQ(m.defaultLanguage, L::English);
        EXPECT_TRUE(log.Contains("AILocalize.json: not valid JSON")) << damaged;
        LocalizeManager::Instance();
        EXPECT_EQ(log.Sink().Entries().size(), 1u) << "reported once";
    }
}

TEST_F(LocalizeManagerTest, TheManagerIsMadeOnceAndSurvivesSceneLoads) {
    Resources(Entries);
    engine::Engine engine;
    engine.RegisterScene(1, "main", [](engine::Engine& e) { e.CreateObject("level"); });
    LocalizeManager& first = LocalizeManager::Instance();
    EXPECT_EQ(&first.gameObject(), engine::GameObject::Find("LocalizationManager"));
    // A language other than the default marks this manager, so a replacement made during the scene
    // load would be noticed by more than its address.
    first.ChangeLanguage(L::Turkish);

    // Changes the file while the manager lives; reading it again would turn the Turkish text into
    // "reloaded".
    Resources(R"([{"WordId": "BUSTED", "WordContainer": [["Turkish", "reloaded"]]}])");
    engine.LoadScene(1);
    engine.Frame(0.02f);
    LocalizeManager& after = LocalizeManager::Instance();
    EXPECT_EQ(&after, &first);
    EXPECT_EQ(after.defaultLanguage, L::Turkish);
    EXPECT_EQ(after.Convert("BUSTED"), "YAKALANDIN") << "the resources are read once";
}

TEST_F(LocalizeManagerTest, ChangeLanguageRefreshesOnlyElementsOnActiveObjects) {
    Resources(Entries);
    engine::Engine engine;
    LocalizeManager& m = LocalizeManager::Instance();
    engine::GameObject* panel = engine::GameObject::Create("panel");
    auto* shown = engine::GameObject::Create("shown")->AddComponent<FakeLabel>("BUSTED");
    // The label's object is a child of the panel and is never switched off itself; an inactive
    // parent is enough for a refresh to pass it by.
    auto* hidden = engine::GameObject::Create("hidden", &panel->transform())->AddComponent<FakeLabel>("BUSTED");
    panel->SetActive(false);

    m.ChangeLanguage(L::Turkish);
    EXPECT_EQ(m.defaultLanguage, L::Turkish);
    EXPECT_EQ(shown->text, "YAKALANDIN");
    EXPECT_EQ(hidden->text, "initial");

    panel->SetActive(true);
    EXPECT_EQ(hidden->text, "initial") << "showing alone does not refresh";
    m.Refresh();
    EXPECT_EQ(hidden->text, "YAKALANDIN");
}

TEST(ResourceJson, BadContentNamesThePlace) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Places are written as a path with indexes from 0: [0].WordContainer[0][1] is the text of the
    // first pair in the first entry. Language names must match exactly here, so "english" is
    // rejected although a CSV header accepts it.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[{\"WordId\": 1e999}]", "not valid JSON: parse error at line 1, column 18: number overflow parsing '1e999'"},
        {R"({"WordId": "A"})", "top level: expected a list of entries, found object"},
        {R"([{"WordId": "A"}])", "[0]: missing field \"WordContainer\""},
        {R"([{"WordId": 3, "WordContainer": []}])", "[0].WordId: expected a text, found number"},
        {R"([{"WordId": "A", "WordContainer": [], "Extra": 1}])", "[0]: unknown field \"Extra\""},
        {R"([{"WordId": "A", "WordContainer": [["English"]]}])", "[0].WordContainer[0]: expected a [language, text] pair"},
        {R"([{"WordId": "A", "WordContainer": [["english", "x"]]}])", "[0].WordContainer[0][0]: \"english\" is not a language"},
        {R"([{"WordId": "A", "WordContainer": [["English", null]]}])", "[0].WordContainer[0][1]: expected a text, found null"},
    };
    for (const Case& c : cases) {
        try {
            ResourceJson::Decode<std::vector<LocalizeData>>(c.text);
            ADD_FAILURE() << c.text << " decoded";
        } catch (const DataError& e) {
            // Searches for the reason within the message instead of comparing the whole, so other
            // text may surround it.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.text << " -> " << e.what();
        }
    }
    // A number does not stand for a language, and in the next check 1 does not stand for true.
    EXPECT_THROW(ResourceJson::Decode<SupportedLanguage>("7"), DataError);
    EXPECT_THROW(ResourceJson::Decode<std::vector<LanguageType>>(R"([{"supportedLanguage": "Thai", "selected": 1}])"),
                 DataError);
}
