#include "game/localization/ChatGPTReq.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

namespace Vantrel {

namespace {

// The float's shortest decimal form as a double, so 0.1f is written as 0.1.
double ShortestDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

} // namespace

std::string ChatGPTReq::ToJson() const {
    nlohmann::ordered_json body;
    body["model"] = model;
    body["messages"] = nlohmann::ordered_json::array();
    for (const Message& m : messages) body["messages"].push_back({{"role", m.role}, {"content", m.content}});
    body["max_tokens"] = max_tokens;
    body["temperature"] = ShortestDouble(temperature);
    return body.dump();
}

} // namespace Vantrel
