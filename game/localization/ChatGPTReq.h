#pragma once
#include "game/localization/Message.h"

#include <string>
#include <vector>

namespace Vantrel {

// The body of a chat-completion request.
struct ChatGPTReq {
    std::string model;
    std::vector<Message> messages;
    int max_tokens = 0;
    float temperature = 0;

    // {"model", "messages": [{"role", "content"}...], "max_tokens", "temperature"}, in that order.
    std::string ToJson() const;
};

} // namespace Vantrel
