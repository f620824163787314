#pragma once
#include "game/localization/SupportedLanguage.h"

#include <string>

namespace Vantrel {

// A translation handed back to the caller.
struct TranslateData {
    std::string WordId;
    std::string Message; // the answer text
    ::Vantrel::SupportedLanguage SupportedLanguage = ::Vantrel::SupportedLanguage::English;
};

} // namespace Vantrel
