/*
 * Connects the language dropdown, the stored choice and the manager's current language. Awake()
 * fills the options in the order of the offered languages, and a pick comes back as a position in
 * that list. A pick is applied and stored at once, while the start-up check only applies a
 * language and writes nothing to the preferences.
 */
#include "game/localization/UIFillDropdown.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/StartupLanguage.h"
#include "game/profile/ProfileKeys.h"

namespace Vantrel {

void UIFillDropdown::Awake() {
    // Emptied first, so that running Awake() again does not list the languages twice.
    _enumOptions.clear();
    for (SupportedLanguage language : LocalizeManager::Instance().SupportedLanguages)
        _enumOptions.push_back(LanguageName(language));
    if (auto* dropdown = GetComponent<engine::Dropdown>()) {
        dropdown->options = _enumOptions;
        // Captures a Ref instead of a bare this, and tests it before the call.
        dropdown->onValueChanged.push_back([self = engine::Ref<UIFillDropdown>(this)](int option) {
            if (self) self->OnValueChanged(option);
        });
    }
}

void UIFillDropdown::OnValueChanged(int option) {
    // A position outside the options (there is none in a working dropdown) selects English too.
    const bool listed = option >= 0 && static_cast<std::size_t>(option) < _enumOptions.size();
    const SupportedLanguage language =
        (listed ? LanguageByName(_enumOptions[option]) : std::nullopt).value_or(SupportedLanguage::English);
    LocalizeManager& manager = LocalizeManager::Instance();
    // Set before Refresh(), since UILocalize reads the current language from the manager when it
    // updates its text.
    manager.defaultLanguage = language;
    manager.Refresh();
    engine::PlayerPrefs::SetInt(ProfileKeys::SelectedLanguage, option);
    SelectedLanguageValue = language;
}

void UIFillDropdown::ChangeTextLanguage() {
    LocalizeManager& manager = LocalizeManager::Instance();
    manager.defaultLanguage = SelectedLanguageValue;
    manager.Refresh();
}

// Until the player picks a language no position is stored, so each start asks the device again.
void UIFillDropdown::GameStartLanguageCheck() {
    if (engine::PlayerPrefs::HasKey(ProfileKeys::SelectedLanguage))
        SelectedLanguageValue = StartupLanguage::FromStoredPosition(
            engine::PlayerPrefs::GetInt(ProfileKeys::SelectedLanguage), LocalizeManager::Instance().SupportedLanguages);
    else
        SelectedLanguageValue = StartupLanguage::FromDeviceLocale(deviceLanguage());
    ChangeTextLanguage();
}

} // namespace Vantrel
