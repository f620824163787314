/*
 * Turns the text of an answer into choices in two steps: parse the JSON, then check the type of
 * each value before reading it. Absent or null parts become empty values, while parts of the wrong
 * type throw.
 */
#include "game/localization/ChatGPTRes.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Vantrel {

namespace {

std::string TextField(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw std::invalid_argument(std::string("\"") + name + "\" is not a text");
    return it->get<std::string>();
}

} // namespace

ChatGPTRes ChatGPTRes::FromJson(std::string_view body) {
    // The false argument makes parse return a discarded value instead of throwing its own
    // exception, so callers see only std::invalid_argument for bad JSON.
    const auto root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded()) throw std::invalid_argument("the answer is not JSON");
    if (!root.is_object()) throw std::invalid_argument("the answer is not a JSON object");
    ChatGPTRes res;
    const auto choices = root.find("choices");
    if (choices == root.end() || choices->is_null()) return res;
    if (!choices->is_array()) throw std::invalid_argument("\"choices\" is not a list");
    for (const auto& choice : *choices) {
        if (!choice.is_object()) throw std::invalid_argument("a choice is not an object");
        Choice c;
        const auto message = choice.find("message");
        if (message != choice.end() && !message->is_null()) {
            if (!message->is_object()) throw std::invalid_argument("\"message\" is not an object");
            c.message = Message(TextField(*message, "role"), TextField(*message, "content"));
        }
        // A choice without a message is still added, with a default Message, so positions match
        // the answer's list.
        res.choices.push_back(std::move(c));
    }
    return res;
}

} // namespace Vantrel
