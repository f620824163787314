#pragma once
#include "game/localization/ChatGPTRes.h"
#include "game/localization/GptSubmitData.h"
#include "game/localization/Requests.h"

#include <memory>
#include <string>
#include <string_view>

namespace Vantrel {

// The chat-completion translation client of the authoring tools.
class ChatGptApi {
public:
    static constexpr std::string_view SelectedModel = "gpt-3.5-turbo";

    // The service address, e.g. "https://translate.example.org"; none until it is set.
    static void SetServiceAddress(std::string address);
    static const std::string& ServiceAddress();
    // The address followed by "/v1/chat/completions"; empty while there is no address.
    static std::string Uri();

    static Requests& SharedRequests();
    // Moves the shared requests on; called once per frame by whoever runs them.
    static void Poll() { SharedRequests().Poll(); }

    // The key from the PanelOptions file, else from $CITYDRIVE_TRANSLATE_KEY, else empty. Read
    // anew at every access; never logged.
    static std::string ApiKey();
    // Builds "Authorization: Bearer <key>" and "Content-Type: application/json".
    static const Requests::Headers& ReqHeaders();

    // Starts SendToChatGpt and returns at once.
    static void Submit(GptSubmitData gptSubmitData, Requests::MessageAction messageAction);
    // Appends Text and Sentence to the conversation as user messages and posts the whole
    // conversation. The answer itself is not added to the conversation.
    static std::shared_ptr<const RequestTask> SendToChatGpt(GptSubmitData gptSubmitData,
                                                            Requests::MessageAction messageAction);
    static void ChatGptOutPut(const ChatGPTRes& res);

private:
    static Requests::Headers _reqHeaders;
};

} // namespace Vantrel
