#pragma once
#include "game/localization/Message.h"

#include <string>
#include <vector>

namespace Vantrel {

// One conversation with the chat-completion service. Successive requests for the same entry
// carry the earlier messages; one conversation must not be in two requests at once.
class Chat {
public:
    const std::vector<Message>& CurrentChat() const { return _currentChat; }
    void SystemMessage(std::string prompt);
    void UserMessage(std::string prompt);
    void Dispose();

private:
    std::vector<Message> _currentChat;
};

} // namespace Vantrel
