/*
 * Maps languages to names and layout tags and finds them again by name. Both tables are indexed by
 * the enum's number, so a change to the enum's order or length has to be made in each of them and
 * in the count.
 */
#include "game/localization/SupportedLanguage.h"

namespace Vantrel {

// The array type fixes the length: a forgotten name would still compile, shift the later ones and
// leave an empty text at the end.
const std::array<std::string_view, SupportedLanguageCount> SupportedLanguageNames = {
    "English", "Turkish", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese",
    "Czech", "Danish", "Dutch", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian",
    "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",
    "Slovenian", "Spanish", "Swedish", "Thai", "Ukrainian", "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Hungarian",
};

std::string LanguageName(SupportedLanguage language) {
    const auto value = static_cast<std::int32_t>(language);
    // The range test guards the index: 40 gives "Hungarian", while 41 gives "41" and -1 gives
    // "-1".
    if (value >= 0 && value < SupportedLanguageCount) return std::string(SupportedLanguageNames[value]);
    return std::to_string(value);
}

std::string_view LanguageTag(SupportedLanguage language) {
    // Chinese and ChineseSimplified share "zh-Hans", so a tag does not lead back to a single
    // language.
    static constexpr std::array<std::string_view, SupportedLanguageCount> tags = {
        "en", "tr", "ar", "eu", "be", "bg", "ca", "zh-Hans", "cs", "da", "nl", "et", "fo", "fi",
        "fr", "de", "el", "he", "is", "id", "it", "ja", "ko", "lv", "lt", "nb", "pl", "pt", "ro",
        "ru", "sh", "sk", "sl", "es", "sv", "th", "uk", "vi", "zh-Hans", "zh-Hant", "hu",
    };
    const auto value = static_cast<std::int32_t>(language);
    return value >= 0 && value < SupportedLanguageCount ? tags[value] : "und";
}

bool IsRightToLeft(SupportedLanguage language) {
    return language == SupportedLanguage::Arabic || language == SupportedLanguage::Hebrew;
}

namespace {

// Changes ASCII letters only and does not depend on the C locale; other bytes pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

} // namespace

std::optional<SupportedLanguage> LanguageByName(std::string_view name, bool ignoreCase) {
    // The position in the name table is the enum value, which makes the cast valid. An empty name
    // matches no member and gives nullopt.
    for (int i = 0; i < SupportedLanguageCount; ++i) {
        const std::string_view member = SupportedLanguageNames[i];
        if (ignoreCase ? SameIgnoringCase(member, name) : member == name) return static_cast<SupportedLanguage>(i);
    }
    return std::nullopt;
}

} // namespace Vantrel
