#pragma once
#include "game/localization/Chat.h"
#include "game/localization/SupportedLanguage.h"

#include <memory>
#include <string>

namespace Vantrel {

// The input of one chat-completion request.
struct GptSubmitData {
    std::string WordId;   // handed back with the answer
    std::string Text;     // first user message: the instruction
    float Temperature = 0.1f;
    int MaxToken = 2048;
    ::Vantrel::SupportedLanguage SupportedLanguage = ::Vantrel::SupportedLanguage::English; // target
    std::string Sentence; // second user message: the text to translate
    std::shared_ptr<::Vantrel::Chat> Chat; // the conversation both messages are appended to
};

} // namespace Vantrel
