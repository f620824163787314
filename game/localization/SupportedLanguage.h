#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel {

// Stored as a 32-bit integer. A stored value outside the list is kept as it is.
enum class SupportedLanguage : std::int32_t {
    English = 0, Turkish, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
    Dutch, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Icelandic, Indonesian,
    Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Ukrainian, Vietnamese,
    ChineseSimplified, ChineseTraditional, Hungarian,
};

inline constexpr int SupportedLanguageCount = 41;

// The member names, in value order: the dropdown's texts and the CSV column headers.
extern const std::array<std::string_view, SupportedLanguageCount> SupportedLanguageNames;

// The member name; a value outside the list is written as its number.
std::string LanguageName(SupportedLanguage language);

// The language's BCP 47 tag for text layout ("en", "ko", "zh-Hans", ...); "und" outside the list.
std::string_view LanguageTag(SupportedLanguage language);

// Written and read from right to left (Arabic, Hebrew): the UI is shown mirrored.
bool IsRightToLeft(SupportedLanguage language);

// The member named exactly `name` (case-sensitive), or, with ignoreCase, regardless of ASCII case.
std::optional<SupportedLanguage> LanguageByName(std::string_view name, bool ignoreCase = false);

} // namespace Vantrel
