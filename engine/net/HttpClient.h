#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET"; // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // sent in list order
    std::string body;                                          // POST only, sent as is
};

struct HttpResponse {
    enum class Result { Success, ConnectionError, ProtocolError, DataProcessingError };
    Result result = Result::ConnectionError;
    long status = 0;   // HTTP status, 0 when no answer arrived
    std::string error; // why it failed: the transport's message or the answer's status line
    std::string body;
};

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{120'000};
    std::size_t maxBodyBytes = 16u << 20; // a larger answer fails as a data-processing error
};

// Asynchronous HTTP(S) over libcurl's multi interface. Nothing runs in the background: the owner
// calls Poll() once per frame, which moves every transfer on without blocking and runs the
// handlers of the finished ones, on the polling thread. TLS peers and host names are verified;
// only http and https are spoken and redirects are not followed.
class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient(); // drops unfinished transfers without running their handlers
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request after `delay` (measured on the steady clock, checked at each Poll).
    void Send(HttpRequest request, Handler done, std::chrono::milliseconds delay = {});
    void Poll();
    // Requests sent and not yet handled, waiting ones included.
    std::size_t Pending() const;

    static std::string UrlEncode(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
