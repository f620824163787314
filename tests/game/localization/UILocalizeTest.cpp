/*
 * Checks how UILocalize keeps the text of its object in step with the current language. Binding
 * fills an active object at once, and later changes arrive through LocalizeManager's
 * ChangeLanguage or Refresh. Hidden objects miss those refreshes and are filled on their first
 * activation. The words come from a small JSON file that the fixture writes into a temporary
 * folder before any label is bound.
 */
#include "TempDir.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/Prefix.h"
#include "game/localization/UILocalize.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// Bound labels over a few entries written into a temporary folder.
class UILocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second BUSTED entry holds a Russian word, so merging duplicates or letting the last
        // one win would change the Russian result. EMPTY has an English word that exists but is
        // blank.
        dir.Write("AILocalize.json", R"([
          {"WordId": "BUSTED", "WordContainer": [["English", "BUSTED!"], ["Turkish", "YAKALANDIN"]]},
          {"WordId": "BUSTED", "WordContainer": [["Russian", "second entry"]]},
          {"WordId": "EMPTY", "WordContainer": [["English", ""], ["Turkish", "BOŞ"]]}
        ])");
        Prefix::UseGameResources(dir.Path());
    }
    // The resource folder is a process-wide setting, so it is cleared before the temporary folder
    // disappears with the fixture.
    void TearDown() override { Prefix::UseGameResources(std::nullopt); }

    // A label showing "old" on a new object (under parent), bound to wordId.
    engine::Label* BoundLabel(const std::string& wordId, engine::Transform* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(wordId, parent);
        auto* label = o->AddComponent<engine::Label>();
        // Set before binding, since adding UILocalize to an active object fills the label
        // immediately. "old" then remains only where nothing was written.
        label->text = "old";
        o->AddComponent<UILocalize>(wordId);
        return label;
    }

    TempDir dir;
    engine::Engine engine;
};

} // namespace

TEST_F(UILocalizeTest, ABoundLabelShowsItsWordInTheCurrentLanguage) {
    struct Case {
        const char* wordId;
        const char* english;
        const char* turkish;
        const char* russian;
    };
    // Columns follow the order of the language changes below. EMPTY starts as "old", turns into
    // BOŞ in Turkish, and in Russian shows its id, because a missing word replaces the text while
    // a blank one does not.
    const Case cases[] = {
        {"BUSTED", "BUSTED!", "YAKALANDIN", "BUSTED"}, // the first entry wins; no word in Russian shows the id
        {"EMPTY", "old", "BOŞ", "EMPTY"},              // an empty translation keeps what is shown
        {"NO SUCH WORD", "NO SUCH WORD", "NO SUCH WORD", "NO SUCH WORD"},
    };
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    std::vector<engine::Label*> labels;
    for (const Case& c : cases) labels.push_back(BoundLabel(c.wordId));
    LocalizeManager& manager = LocalizeManager::Instance();
    // No language has been chosen yet, so these texts come from binding alone, in English.
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].english) << cases[i].wordId;

    manager.ChangeLanguage(L::Turkish);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].turkish) << cases[i].wordId;
    manager.ChangeLanguage(L::Russian);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].russian) << cases[i].wordId;
    EXPECT_EQ(ui.TextLanguage(), "ru") << "the UI lays text out in the language shown";

    // Right-to-left languages show the screens mirrored, until another language is chosen.
    for (auto [language, rightToLeft] : {std::pair{L::Arabic, true}, {L::English, false}, {L::Hebrew, true}, {L::Russian, false}}) {
        // The directions alternate, so each step must actively set or clear the mirroring; a value
        // left from the previous language would fail.
        manager.ChangeLanguage(language);
        EXPECT_EQ(ui.RightToLeft(), rightToLeft) << LanguageName(language);
    }
}

TEST_F(UILocalizeTest, TheLabelComesBefore3DTextAndAnObjectWithoutTextIsLeftAlone) {
    engine::GameObject* both = engine::GameObject::Create("both");
    auto* label = both->AddComponent<engine::Label>();
    auto* sign = both->AddComponent<engine::Text3D>();
    // Given its own text to show that the 3D text is left untouched when a label is present.
    sign->text = "sign";
    both->AddComponent<UILocalize>("BUSTED");
    EXPECT_EQ(label->text, "BUSTED!");
    EXPECT_EQ(sign->text, "sign");

    auto* plate = engine::GameObject::Create("plate")->AddComponent<engine::Text3D>();
    plate->gameObject().AddComponent<UILocalize>("BUSTED");
    EXPECT_EQ(plate->text, "BUSTED!");

    // With neither kind of text on the object, both the binding and the refresh on the next line
    // have to pass without effect.
    engine::GameObject::Create("bare")->AddComponent<UILocalize>("BUSTED");
    LocalizeManager::Instance().ChangeLanguage(L::Turkish);
    EXPECT_EQ(plate->text, "YAKALANDIN");
}

TEST_F(UILocalizeTest, AHiddenLabelIsFilledWhenItFirstBecomesActive) {
    engine::GameObject* panel = engine::GameObject::Create("panel");
    // Hidden before the label is created beneath it, so the label has not been active at any point
    // when it is bound.
    panel->SetActive(false);
    engine::Label* label = BoundLabel("BUSTED", &panel->transform());
    EXPECT_EQ(label->text, "old");

    LocalizeManager::Instance().ChangeLanguage(L::Turkish);
    EXPECT_EQ(label->text, "old") << "hidden elements are not refreshed";
    panel->SetActive(true);
    EXPECT_EQ(label->text, "YAKALANDIN") << "filled on its first activation, in the language of that moment";

    // The second activation does not fill the label again: it still shows the Turkish word
    // although the language is English by now.
    panel->SetActive(false);
    LocalizeManager::Instance().ChangeLanguage(L::English);
    panel->SetActive(true);
    EXPECT_EQ(label->text, "YAKALANDIN") << "shown again, it waits for the next refresh";
    // Refresh applies the current language again without a change of language, and this time the
    // label is visible.
    LocalizeManager::Instance().Refresh();
    EXPECT_EQ(label->text, "BUSTED!");
}
