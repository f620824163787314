/*
 * Chooses a language from a stored number or a locale text without failing: input that matches
 * nothing ends as English. Both functions work from fixed tables and keep no state; only the
 * stored position can also fall back on the offered list.
 */
#include "game/localization/StartupLanguage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Vantrel {

SupportedLanguage StartupLanguage::FromStoredPosition(int position, const std::vector<SupportedLanguage>& offered) {
    using L = SupportedLanguage;
    switch (position) {
    case 0: return L::English;
    case 1: return L::Turkish;
    case 2: return L::Arabic;
    case 3: return L::French;
    case 4: return L::German;
    case 5: return L::Indonesian;
    case 6: return L::Italian;
    case 7: return L::Japanese;
    case 8: return L::Portuguese;
    case 9: return L::Russian;
    case 10: return L::Spanish;
    // Position 11 has no case, so like 17 and above it is looked up in the offered list.
    case 12: return L::Swedish;
    case 13: return L::Thai;
    case 14: return L::Ukrainian;
    case 15: return L::ChineseSimplified;
    case 16: return L::Hungarian;
    default: break;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (position >= 0 && static_cast<std::size_t>(position) < offered.size()) return offered[position];
    return L::English;
}

SupportedLanguage StartupLanguage::FromDeviceLocale(std::string_view locale) {
    using L = SupportedLanguage;
    // Cuts at the first separator: "pt_BR.UTF-8" gives "pt". Without one, find_first_of returns
    // npos and the whole text is kept.
    const std::string_view code = locale.substr(0, locale.find_first_of("-_.@"));
    // Indonesian has two rows because "in" is the older code for "id".
    static constexpr std::array<std::pair<std::string_view, L>, 17> table = {{
        {"en", L::English}, {"tr", L::Turkish}, {"ar", L::Arabic}, {"fr", L::French},
        {"de", L::German}, {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},
        {"ja", L::Japanese}, {"pt", L::Portuguese}, {"ru", L::Russian}, {"es", L::Spanish},
        {"sv", L::Swedish}, {"th", L::Thai}, {"uk", L::Ukrainian}, {"zh", L::ChineseSimplified},
        {"hu", L::Hungarian},
    }};
    // Only the locale's letters are lowered, so the table must stay in lower case. Equal length is
    // required: "eng" does not match "en".
    for (const auto& [prefix, language] : table)
        if (code.size() == prefix.size() && std::equal(code.begin(), code.end(), prefix.begin(), [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
            }))
            return language;
    return L::English;
}

} // namespace Vantrel
