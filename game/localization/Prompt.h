#pragma once
#include <string>
#include <string_view>

namespace Vantrel {

// Builds a plain-text dialogue prompt, for services that take one text instead of messages.
class Prompt {
public:
    enum class Speaker : int { User = 0, Bot = 1 };

    Prompt(std::string chatbotName, std::string initialPrompt);
    const std::string& CurrentPrompt() const { return current_; }
    // Starts from the initial prompt; a bot's text is appended as is, a user's as
    // " \n User: <text> \n <chatbot name>: ". Other speakers add nothing.
    void AppendText(Speaker speaker, std::string_view text);

private:
    std::string chatbotName_;
    std::string initialPrompt_;
    std::string current_;
};

} // namespace Vantrel
