/*
 * Sends a JSON body by POST and turns the answer into handler calls, repeating the request while
 * the service reports that it is busy. PostReq() packs all it was given into one shared Exchange,
 * Attempt() builds a request from it, and Finish() sorts the response into a logged failure,
 * another Attempt() or a success. The client's handler holds the Exchange between these steps, so
 * the caller's arguments need not outlive PostReq(). The caller sees the end through the task,
 * which is marked done once, after the last attempt.
 */
#include "game/localization/Requests.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Vantrel {

// What one request needs across its attempts. The handler given to the client shares ownership,
// which keeps it alive while an answer or a pause is outstanding.
struct Requests::Exchange {
    std::string uri;
    std::string json;
    TranslateData answer;
    Callback callback;
    MessageAction messageAction;
    Headers headers;
    bool hasHeaders = false;
    int retries = 0;
    std::shared_ptr<RequestTask> task = std::make_shared<RequestTask>();

    // The text with every credential header value blotted out, for the log.
    std::string Redact(std::string text) const {
        for (const auto& [name, value] : headers) {
            if (name != "Authorization") continue;
            // The scheme is cut off so that the bare key is found as well: for "Bearer abc" the
            // search is for "abc".
            std::string secret = value.starts_with("Bearer ") ? value.substr(7) : value;
            // An empty search text matches at every position, so the loop below would never end.
            if (secret.empty()) continue;
            for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
                text.replace(at, secret.size(), "[key]");
        }
        return text;
    }
};

Requests::Requests(Settings s, engine::HttpSettings http) : settings(s), client_(http) {}

void Requests::SetHeaders(engine::HttpRequest& req, const Headers& headers) {
    for (const auto& header : headers) req.headers.push_back(header);
}

std::shared_ptr<const RequestTask> Requests::PostReq(const std::string& uri, const std::string& json,
                                                     const GptSubmitData& gptSubmitData, Callback callback,
                                                     MessageAction messageAction, const Headers* headers) {
    auto exchange = std::make_shared<Exchange>();
    exchange->uri = uri;
    exchange->json = json;
    // The message stays empty until Finish() fills it from the first choice.
    exchange->answer = {gptSubmitData.WordId, "", gptSubmitData.SupportedLanguage};
    exchange->callback = std::move(callback);
    exchange->messageAction = std::move(messageAction);
    if (headers) {
        exchange->headers = *headers;
        exchange->hasHeaders = true;
    }
    Attempt(exchange, {});
    return exchange->task;
}

// The request is built anew each time, since sending moves it away; the Exchange keeps the
// originals.
void Requests::Attempt(std::shared_ptr<Exchange> exchange, std::chrono::milliseconds delay) {
    engine::HttpRequest req;
    req.method = "POST";
    req.url = exchange->uri;
    if (exchange->hasHeaders) SetHeaders(req, exchange->headers);
    req.body = exchange->json;
    client_.Send(std::move(req), [this, exchange](const engine::HttpResponse& response) {
        Finish(exchange, response);
    }, delay);
}

void Requests::Finish(std::shared_ptr<Exchange> shared, const engine::HttpResponse& response) {
    Exchange& exchange = *shared;
    using Result = engine::HttpResponse::Result;
    // Error lines go through here because the service's text may repeat the key.
    const auto logError = [&](const std::string& line) { engine::Log::Error(exchange.Redact(line)); };

    switch (response.result) {
    case Result::ConnectionError:
    case Result::DataProcessingError:
        logError("Error: " + response.error);
        break;
    case Result::ProtocolError: {
        logError("HTTP Error: " + response.error);
        if (exchange.uri.ends_with("/completions")) {
            // With exceptions turned off, a body that is not JSON gives a discarded value, which
            // fails is_object() and leads to the fallback line.
            const auto body = nlohmann::json::parse(response.body, nullptr, false);
            const bool readable = body.is_object() && body.contains("error") && body["error"].is_object() &&
                                  body["error"].contains("message") && body["error"]["message"].is_string();
            logError(readable ? body["error"]["message"].get<std::string>() : "(the error answer has no message)");
        }
        if (response.status == 429) {
            if (exchange.retries < settings.maxRetries) {
                engine::Log::Warning("retrying...");
                // Computed before the counter goes up, so the first retry waits firstPause itself.
                // With the default settings the pauses are 1, 2, 4, 8 and 16 seconds, and a sixth
                // 429 gives up.
                const auto pause = settings.firstPause * (1 << exchange.retries);
                ++exchange.retries;
                // The same exchange goes again; its task completes with the last attempt.
                Attempt(std::move(shared), pause);
                // Leaves before the task is marked done. The Exchange has been handed to the next
                // attempt, so nothing here may use it any more.
                return;
            }
            logError("Error: still busy after " + std::to_string(settings.maxRetries) + " retries, giving up");
        }
        break;
    }
    case Result::Success: {
        ChatGPTRes res;
        // An answer that cannot be read ends the exchange with a log line; neither handler runs.
        try {
            res = ChatGPTRes::FromJson(response.body);
        } catch (const std::exception& e) {
            logError(std::string("Error: ") + e.what());
            break;
        }
        if (res.choices.empty()) {
            logError("Error: the answer holds no choices");
            break;
        }
        exchange.answer.Message = res.choices[0].message.content;
        if (exchange.callback) exchange.callback(res);
        if (exchange.messageAction) exchange.messageAction(exchange.answer);
        break;
    }
    }
    // Reached by failures as well as successes, so done does not mean translated. It is set after
    // the handlers, which therefore still see IsDone() as false.
    exchange.task->done_ = true;
}

} // namespace Vantrel
