#pragma once
#include "game/localization/SupportedLanguage.h"

#include <string>

namespace Vantrel {

// One translation of one entry.
struct Word {
    SupportedLanguage supportedLanguage = SupportedLanguage::English;
    std::string translatedWord; // may be empty

    void Write(std::string message) { translatedWord = std::move(message); }

    bool operator==(const Word&) const = default;
};

} // namespace Vantrel
