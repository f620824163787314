/*
 * Keeps an entry's words in step with the language selection. Execute adds the missing words and
 * then removes the unselected ones, both judged by the same rows.
 */
#include "game/localization/LocalizeData.h"

#include <algorithm>

namespace Vantrel {

bool LocalizeData::IsAnyEmpty() const {
    return std::any_of(WordContainer.begin(), WordContainer.end(),
                       [](const Word& w) { return w.translatedWord.empty(); });
}

bool LocalizeData::ContainsInWord(SupportedLanguage supportedLanguage) const {
    return std::any_of(WordContainer.begin(), WordContainer.end(),
                       [&](const Word& w) { return w.supportedLanguage == supportedLanguage; });
}

bool LocalizeData::ContainsLanguageType(SupportedLanguage supportedLanguageInWord,
                                        const std::vector<LanguageType>& languageTypes) {
    // One selected row is enough; a language with no row counts as unselected.
    return std::any_of(languageTypes.begin(), languageTypes.end(), [&](const LanguageType& t) {
        return t.supportedLanguage == supportedLanguageInWord && t.selected;
    });
}

// The container is checked again for each row, so a language listed twice is added once.
void LocalizeData::AddWord(const std::vector<LanguageType>& languageTypes) {
    for (const LanguageType& t : languageTypes)
        if (t.selected && !ContainsInWord(t.supportedLanguage)) WordContainer.push_back({t.supportedLanguage, ""});
}

void LocalizeData::RemoveWord(const std::vector<LanguageType>& languageTypes) {
    std::erase_if(WordContainer, [&](const Word& w) { return !ContainsLanguageType(w.supportedLanguage, languageTypes); });
}

// With words en, fr and selection fr, de, adding gives en, fr, de and removing leaves fr, de.
void LocalizeData::Execute(const std::vector<LanguageType>& languageTypes) {
    AddWord(languageTypes);
    RemoveWord(languageTypes);
}

} // namespace Vantrel
