#pragma once
#include "game/localization/Message.h"

#include <string_view>
#include <vector>

namespace Vantrel {

// The body of a successful chat-completion answer; fields other than the choices are ignored.
struct ChatGPTRes {
    struct Choice {
        Message message;
    };
    std::vector<Choice> choices;

    // Throws std::invalid_argument when the body is not such an answer (no JSON, wrong types).
    static ChatGPTRes FromJson(std::string_view body);
};

} // namespace Vantrel
