/*
 * Grows one dialogue text turn by turn; CurrentPrompt() is empty until the first append puts the
 * initial prompt in front.
 */
#include "game/localization/Prompt.h"

namespace Vantrel {

Prompt::Prompt(std::string chatbotName, std::string initialPrompt)
    : chatbotName_(std::move(chatbotName)), initialPrompt_(std::move(initialPrompt)) {}

void Prompt::AppendText(Speaker speaker, std::string_view text) {
    if (current_.empty()) current_ = initialPrompt_;
    switch (speaker) {
    case Speaker::Bot: current_ += text; break;
    case Speaker::User:
        current_ += " \n User: ";
        current_ += text;
        // Ends on the chatbot's name, so the bot's answer can be appended directly.
        current_ += " \n " + chatbotName_ + ": ";
        break;
    }
}

} // namespace Vantrel
