/*
 * Maps a language to its service code by using the enum's value as an index into a fixed table.
 */
#include "game/localization/LanguageCode.h"

#include <array>

namespace Vantrel {

std::string_view LanguageCode::GetLanguageCode(SupportedLanguage language) {
    // In value order (see SupportedLanguage).
    static constexpr std::array<std::string_view, SupportedLanguageCount> codes = {
        "en", "tr", "ar", "eu", "be", "bg", "ca", "zh-CN", "cs", "da", "nl", "et", "auto", "fi",
        "fr", "de", "el", "iw", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
        "ru", "hr", "sk", "sl", "es", "sv", "th", "uk", "vi", "zh-CN", "zh-TW", "hu",
    };
    const auto value = static_cast<std::int32_t>(language);
    // Both bounds are checked before indexing: 2 gives "ar", while -1 gives "auto".
    return value >= 0 && value < SupportedLanguageCount ? codes[value] : "auto";
}

} // namespace Vantrel
