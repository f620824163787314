#pragma once
#include <string>

namespace Vantrel {

// One message of a chat-completion conversation.
struct Message {
    std::string role; // "system", "user", or what the service answers with
    std::string content;

    Message() = default;
    Message(std::string r, std::string c) : role(std::move(r)), content(std::move(c)) {}

    bool operator==(const Message&) const = default;
};

} // namespace Vantrel
