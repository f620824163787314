#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localization/LocalizeData.h"
#include "game/localization/SupportedLanguage.h"
#include "game/localization/Word.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

// The run-time entry point of localization: loads the entries, the offered languages and the
// default language from the game resources once, holds the current language, answers lookups and
// re-applies the language to the bound text elements.
class LocalizeManager : public engine::Component {
public:
    // The one manager, created on first use on an object "LocalizationManager" that survives scene
    // loads, and initialized. A resource that cannot be read is logged with its file, and the
    // manager stays empty (English, no languages, every text its word id). Needs the running engine.
    static LocalizeManager& Instance();

    // Loads the three resources; does nothing once done. On a DataError nothing is changed.
    void Initialize();

    // The first entry with that word id, then its first word in that language; null when none.
    const Word* GetWord(std::string_view wordId, SupportedLanguage supportedLanguage) const;
    // The text of wordId in the current language (even an empty one); wordId itself when the
    // entry or its word in this language is missing. No other language is tried.
    std::string Convert(std::string_view wordId) const;
    void ChangeLanguage(SupportedLanguage supportedLanguage);
    // Re-applies the current language to every bound element (ILocalize) on an active object of the
    // running engine, and makes it the UI's text language. Elements on hidden objects keep their
    // text until a later Refresh.
    void Refresh();

    SupportedLanguage defaultLanguage = SupportedLanguage::English; // the current language
    std::vector<SupportedLanguage> SupportedLanguages;               // offered, in resource order
    bool Initialized = false;

private:
    static engine::Ref<LocalizeManager> _instance;
    std::vector<LocalizeData> _localizeDatas;
};

} // namespace Vantrel
