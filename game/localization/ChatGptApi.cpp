/*
 * Posts translation prompts as chat-completion requests through one Requests object. SendToChatGpt
 * checks the address and builds the headers, then adds both prompts to the conversation and
 * serializes all of it into the body. The address, the headers and the Requests object are static,
 * so every caller shares them, and the address must be set before the first submit.
 */
#include "game/localization/ChatGptApi.h"

#include "engine/core/Log.h"
#include "game/localization/ChatGPTReq.h"
#include "game/localization/DataError.h"
#include "game/localization/PanelOptions.h"
#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

#include <cstdlib>

namespace Vantrel {

Requests::Headers ChatGptApi::_reqHeaders;

namespace {

std::string& Address() {
    static std::string address;
    return address;
}

} // namespace

// Trailing slashes are dropped because Uri adds its own: "host//" is stored as "host" and gives
// "host/v1/chat/completions". A text of slashes alone becomes empty, which counts as no address.
void ChatGptApi::SetServiceAddress(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    Address() = std::move(address);
}

const std::string& ChatGptApi::ServiceAddress() { return Address(); }

std::string ChatGptApi::Uri() { return Address().empty() ? std::string() : Address() + "/v1/chat/completions"; }

Requests& ChatGptApi::SharedRequests() {
    static Requests requests;
    return requests;
}

std::string ChatGptApi::ApiKey() {
    if (const auto options = Utils::LoadDataEditor<PanelOptions>(Prefix::PanelOptions()); options && !options->apiKey.empty())
        return options->apiKey;
    const char* fromEnvironment = std::getenv("CITYDRIVE_TRANSLATE_KEY");
    return fromEnvironment ? fromEnvironment : "";
}

// The returned reference is to the shared static map, which the next call overwrites.
const Requests::Headers& ChatGptApi::ReqHeaders() {
    _reqHeaders = {{"Authorization", "Bearer " + ApiKey()}, {"Content-Type", "application/json"}};
    return _reqHeaders;
}

void ChatGptApi::Submit(GptSubmitData gptSubmitData, Requests::MessageAction messageAction) {
    SendToChatGpt(std::move(gptSubmitData), std::move(messageAction));
}

std::shared_ptr<const RequestTask> ChatGptApi::SendToChatGpt(GptSubmitData gptSubmitData,
                                                             Requests::MessageAction messageAction) {
    if (Uri().empty()) {
        engine::Log::Error("Error: no translation service address is set");
        return RequestTask::Over();
    }
    const Requests::Headers* headers = nullptr;
    try {
        // Reading the key may throw DataError. This runs before the conversation is touched, so a
        // request that cannot start leaves no prompts behind in it.
        headers = &ReqHeaders();
    } catch (const DataError& e) {
        engine::Log::Error("Error: ", e.what());
        return RequestTask::Over();
    }
    // A conversation passed in is shared with the caller, who sees the added messages.
    if (!gptSubmitData.Chat) gptSubmitData.Chat = std::make_shared<Chat>();
    gptSubmitData.Chat->UserMessage(gptSubmitData.Text);
    gptSubmitData.Chat->UserMessage(gptSubmitData.Sentence);

    ChatGPTReq body;
    body.model = std::string(SelectedModel);
    // Copied after both prompts are appended, so the body ends with Text, then Sentence.
    body.messages = gptSubmitData.Chat->CurrentChat();
    body.max_tokens = gptSubmitData.MaxToken;
    body.temperature = gptSubmitData.Temperature;
    return SharedRequests().PostReq(Uri(), body.ToJson(), gptSubmitData, &ChatGptApi::ChatGptOutPut,
                                    std::move(messageAction), headers);
}

void ChatGptApi::ChatGptOutPut(const ChatGPTRes& res) {
    engine::Log::Debug("translation answer: ", res.choices.front().message.content);
}

} // namespace Vantrel
