/*
 * Runs the language dropdown in a live engine over the shipped resources and a real profile store.
 * A pick sets the language on the shared LocalizeManager, which refreshes the shown texts, and
 * stores the chosen position in PlayerPrefs. At start-up that position is turned back into a
 * language, and the device's locale decides only when none is stored. Start-ups are replayed on
 * the same store, so what one leaves behind affects the next.
 */
#include "support/TestProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "game/localization/ILocalize.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/Prefix.h"
#include "game/localization/UIFillDropdown.h"
#include "game/profile/ProfileKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// A minimal text whose word is looked up only when a localization refresh reaches it; until then
// it stays empty.
struct ShownWord : engine::Component, ILocalize {
    void UpdateLocalize() override { text = LocalizeManager::Instance().Convert("BUSTED"); }
    std::string text;
};

// The shipped resources, a real profile store and a dropdown in a running engine.
class UIFillDropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource folder is set before the dropdown is added, because the options are already
        // filled when AddComponent returns.
        Prefix::UseGameResources(CITYDRIVE_ASSETS_DIR "/localization");
        dropdown = engine::GameObject::Create("LanguageDropdown")->AddComponent<UIFillDropdown>();
        label = engine::GameObject::Create("label")->AddComponent<ShownWord>();
    }

    // The start-up check of a game started on the same store, on a device set to `device`.
    L StartWith(const std::string& device) {
        profile.Reopen();
        // Thai is not an expected result of any start-up here, so a check that left the language
        // untouched would be noticed.
        LocalizeManager::Instance().defaultLanguage = L::Thai;
        auto* d = engine::GameObject::Create("LanguageDropdown")->AddComponent<UIFillDropdown>();
        // Replaces the source of the device locale. The string is captured by copy, so the
        // function stays valid after this call returns.
        d->deviceLanguage = [device] { return device; };
        d->GameStartLanguageCheck();
        EXPECT_EQ(label->text, LocalizeManager::Instance().Convert("BUSTED")) << "the texts follow";
        return LocalizeManager::Instance().defaultLanguage;
    }

    // Declared before the engine, so the store is built first and destroyed last, outliving the
    // engine and its objects.
    TestProfile profile;
    engine::Engine engine;
    UIFillDropdown* dropdown = nullptr;
    ShownWord* label = nullptr;
};

} // namespace

TEST_F(UIFillDropdownTest, ListsTheOfferedLanguagesByName) {
    ASSERT_EQ(dropdown->_enumOptions.size(), 17u);
    EXPECT_EQ(dropdown->_enumOptions[0], "English");
    EXPECT_EQ(dropdown->_enumOptions[11], "Korean");
    EXPECT_EQ(dropdown->_enumOptions[15], "ChineseSimplified");
}

TEST_F(UIFillDropdownTest, TheDropdownOnItsObjectOffersTheLanguagesAndAChoiceApplies) {
    engine::GameObject* o = engine::GameObject::Create("Language");
    auto* widget = o->AddComponent<engine::Dropdown>();
    // Options already on the widget must be replaced, not added to.
    widget->options = {"stale"};
    auto* filler = o->AddComponent<UIFillDropdown>();
    EXPECT_EQ(widget->options, filler->_enumOptions);

    // The choice is made on the widget itself, which shows that the filler listens to it without
    // further wiring.
    widget->SetValue(9);
    EXPECT_EQ(filler->SelectedLanguageValue, L::Russian);
    EXPECT_EQ(LocalizeManager::Instance().defaultLanguage, L::Russian);
    EXPECT_EQ(label->text, "ПОПАЛСЯ");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ProfileKeys::SelectedLanguage), 9);
}

TEST_F(UIFillDropdownTest, APickSwitchesTheTextsAndStoresOnlyThePosition) {
    dropdown->OnValueChanged(1);
    EXPECT_EQ(dropdown->SelectedLanguageValue, L::Turkish);
    EXPECT_EQ(LocalizeManager::Instance().defaultLanguage, L::Turkish);
    EXPECT_EQ(label->text, "YAKALANDIN");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ProfileKeys::SelectedLanguage), 1);

    // The language is found by the option's text, not its index: position 3 would be French, but
    // the misspelt name falls back to English. The position is stored all the same.
    dropdown->_enumOptions[3] = "Frnch";
    dropdown->OnValueChanged(3);
    EXPECT_EQ(dropdown->SelectedLanguageValue, L::English) << "an option that names no language";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ProfileKeys::SelectedLanguage), 3);
    // Position 99 lies past the 17 options and also ends in English.
    dropdown->OnValueChanged(99);
    EXPECT_EQ(dropdown->SelectedLanguageValue, L::English);
    EXPECT_EQ(label->text, "BUSTED");
}

TEST_F(UIFillDropdownTest, StartUpFollowsTheStoredPositionElseTheDevice) {
    EXPECT_EQ(StartWith("pt-BR"), L::Portuguese) << "first run on a Portuguese device";
    // Still follows the device, which shows that the start before it stored no position; otherwise
    // that position would win here.
    EXPECT_EQ(StartWith("ko-KR"), L::English) << "Korean devices are not in the device table";
    EXPECT_EQ(StartWith(""), L::English);

    ::setenv("CITYDRIVE_LANGUAGE", "tr-TR", 1);
    profile.Reopen();
    // deviceLanguage keeps its default here, and that default picks up the environment variable
    // set above.
    engine::GameObject::Create("default")->AddComponent<UIFillDropdown>()->GameStartLanguageCheck();
    EXPECT_EQ(LocalizeManager::Instance().defaultLanguage, L::Turkish) << "the system's language by default";
    ::unsetenv("CITYDRIVE_LANGUAGE");

    // A stored 0 has to be told apart from nothing stored, or players who chose English would get
    // the device's language.
    engine::PlayerPrefs::SetInt(ProfileKeys::SelectedLanguage, 0);
    EXPECT_EQ(StartWith("pt-BR"), L::English) << "a stored 0 is English, not the device";
    // The locale lookup never gives Korean, so this result has to come from the stored position
    // through the offered list.
    engine::PlayerPrefs::SetInt(ProfileKeys::SelectedLanguage, 11);
    EXPECT_EQ(StartWith("pt-BR"), L::Korean) << "the player's Korean survives the restart";
    engine::PlayerPrefs::SetInt(ProfileKeys::SelectedLanguage, 16);
    EXPECT_EQ(StartWith(""), L::Hungarian);
}

TEST_F(UIFillDropdownTest, ChangeTextLanguageReappliesTheChoiceToTextsShownSince) {
    dropdown->OnValueChanged(9);
    // Created after the pick, so it missed that refresh and stays empty until the choice is
    // applied again.
    auto* later = engine::GameObject::Create("later")->AddComponent<ShownWord>();
    EXPECT_EQ(later->text, "");
    dropdown->ChangeTextLanguage();
    EXPECT_EQ(later->text, "ПОПАЛСЯ");
}
