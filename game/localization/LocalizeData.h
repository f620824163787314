#pragma once
#include "game/localization/Chat.h"
#include "game/localization/LanguageType.h"
#include "game/localization/Word.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantrel {

// One entry: a word id and its translations, at most one per language, in order of addition.
struct LocalizeData {
    std::vector<Word> WordContainer;
    std::string WordId;
    // Not stored: an authoring tool's working state.
    bool IsHaveProcess = false;
    std::shared_ptr<::Vantrel::Chat> Chat;

    // At least one word has no text (false for an entry without words).
    bool IsAnyEmpty() const;
    bool ContainsInWord(SupportedLanguage supportedLanguage) const;
    static bool ContainsLanguageType(SupportedLanguage supportedLanguageInWord,
                                     const std::vector<LanguageType>& languageTypes);
    // Appends an empty word for each selected language not yet present, in selection order.
    void AddWord(const std::vector<LanguageType>& languageTypes);
    // Removes the words whose language is not selected.
    void RemoveWord(const std::vector<LanguageType>& languageTypes);
    // Afterwards: one word per selected language, existing texts kept, new ones at the end.
    void Execute(const std::vector<LanguageType>& languageTypes);
};

} // namespace Vantrel
