#pragma once
#include "game/localization/SupportedLanguage.h"

namespace Vantrel {

// One row of the language selection.
struct LanguageType {
    SupportedLanguage supportedLanguage = SupportedLanguage::English;
    bool selected = false; // the language is offered

    bool operator==(const LanguageType&) const = default;
};

} // namespace Vantrel
