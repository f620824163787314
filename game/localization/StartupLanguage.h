#pragma once
#include "game/localization/SupportedLanguage.h"

#include <string_view>
#include <vector>

namespace Vantrel {

// The start-up language choice: from the dropdown position the player stored, or on a first run
// from the device's language.
struct StartupLanguage {
    // The fixed table of positions. A position the table does not name takes the offered language
    // at that position, or English when there is none (so a choice survives a restart).
    static SupportedLanguage FromStoredPosition(int position, const std::vector<SupportedLanguage>& offered);
    // The device's locale ("pt_BR", "zh-Hant", "ko", ...) by its language part; others English.
    static SupportedLanguage FromDeviceLocale(std::string_view locale);
};

} // namespace Vantrel
