#pragma once
#include "engine/core/Component.h"
#include "engine/platform/SystemLanguage.h"
#include "game/localization/SupportedLanguage.h"

#include <functional>
#include <string>
#include <vector>

namespace Vantrel {

// The language dropdown: lists the offered languages by name, switches every bound text when the
// player picks one and remembers the pick as its position in "Selected Language". At start-up it
// picks the language from that position, or on a first run from the device's language.
class UIFillDropdown : public engine::Component {
public:
    // Fills the option texts from the manager's offered languages and, when the object has a
    // Dropdown, replaces its options with them and listens to its choices.
    void Awake() override;

    // The player picked position `option`.
    void OnValueChanged(int option);
    // Makes SelectedLanguageValue the current language and refreshes the bound texts.
    void ChangeTextLanguage();
    // Once, when the game UI starts.
    void GameStartLanguageCheck();

    std::vector<std::string> _enumOptions;
    SupportedLanguage SelectedLanguageValue = SupportedLanguage::English;
    // The device's language code ("pt-BR", "zh-CN", ...); empty when the device names none.
    std::function<std::string()> deviceLanguage = engine::SystemLanguage;
};

} // namespace Vantrel
