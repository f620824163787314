#pragma once
#include "game/localization/SupportedLanguage.h"

#include <string>

namespace Vantrel {

// The input of one request to the web translation service.
struct GoogleSubmitData {
    std::string WordId;
    SupportedLanguage FromLanguage = SupportedLanguage::English;
    SupportedLanguage TargetLanguage = SupportedLanguage::English;
    std::string Sentence;
};

} // namespace Vantrel
