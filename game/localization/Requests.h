#pragma once
#include "engine/net/HttpClient.h"
#include "game/localization/ChatGPTRes.h"
#include "game/localization/GptSubmitData.h"
#include "game/localization/TranslateData.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel {

// Completes when one exchange, retries included, is over.
class RequestTask {
public:
    bool IsDone() const { return done_; }
    // A task for an exchange that never started.
    static std::shared_ptr<const RequestTask> Over() {
        auto task = std::make_shared<RequestTask>();
        task->done_ = true;
        return task;
    }

private:
    friend class Requests;
    bool done_ = false;
};

struct RetrySettings {
    int maxRetries = 5;                         // after a 429 (Too Many Requests) answer
    std::chrono::milliseconds firstPause{1000}; // before the first retry; doubles each time
};

// The chat-completion request routine. Requests run while Poll() is called once per frame; their
// handlers run inside Poll(). Failures are only logged, and no log line holds the access key.
class Requests {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const ChatGPTRes&)>;
    using MessageAction = std::function<void(const TranslateData&)>;

    using Settings = RetrySettings;

    explicit Requests(Settings settings = {}, engine::HttpSettings http = {});

    static void SetHeaders(engine::HttpRequest& req, const Headers& headers);

    // POSTs json to uri. On success the first choice's text goes to messageAction (after
    // callback has seen the whole answer). headers may be null.
    std::shared_ptr<const RequestTask> PostReq(const std::string& uri, const std::string& json,
                                               const GptSubmitData& gptSubmitData, Callback callback,
                                               MessageAction messageAction, const Headers* headers);

    void Poll() { client_.Poll(); }
    std::size_t Pending() const { return client_.Pending(); }

    Settings settings;

private:
    struct Exchange;
    void Attempt(std::shared_ptr<Exchange> exchange, std::chrono::milliseconds delay);
    void Finish(std::shared_ptr<Exchange> exchange, const engine::HttpResponse& response);

    engine::HttpClient client_;
};

} // namespace Vantrel
