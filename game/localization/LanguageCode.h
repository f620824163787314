#pragma once
#include "game/localization/SupportedLanguage.h"

#include <string_view>

namespace Vantrel {

// Language codes of the web translation service.
struct LanguageCode {
    // "auto" for a language the service has no code for, and for any value outside the list.
    static std::string_view GetLanguageCode(SupportedLanguage language);
};

} // namespace Vantrel
