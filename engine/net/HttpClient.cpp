/*
 * Requests wait in one list until their start time. Poll then gives each due one a curl easy
 * handle, drives them together through one multi handle and turns those that ended into responses.
 * A Transfer's address ties this together: curl hands it back to the body and header callbacks and
 * with each completion message, so a Transfer must not move while its handle lives, which holding
 * it by unique_ptr ensures. Finished transfers leave the list before any handler runs.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// curl's global setup must come before other use of the library; the once flag lets several
// clients be constructed, even on different threads, with a single setup.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The explicit length 3 keeps the NUL in the searched set; a view built from the bare literal
// would end before it. A line break would split a header in two, and a NUL would cut it short
// where it is passed as a C string.
bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

struct HttpClient::Impl {
    struct Transfer {
        HttpRequest request;
        Handler done;
        Clock::time_point startAt;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        std::string statusLine;
        // Copied from the settings because the body callback sees only its Transfer.
        std::size_t maxBodyBytes = 0;
        // Tells Outcome that a write error came from the size limit.
        bool tooLarge = false;
        // curl writes its message here during the transfer, so the buffer has to live as long as
        // the easy handle.
        char errorText[CURL_ERROR_SIZE] = {};
    };

    HttpSettings settings;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    // curl takes any return value other than the byte count as a failure. The limit is checked
    // before appending: with a limit of 10 and 8 bytes held, 2 more are kept, while 3 more would
    // make 11 and stop the transfer with the body still at 8.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (t->body.size() + bytes > t->maxBodyBytes) {
            t->tooLarge = true;
            return 0; // makes curl stop with a write error
        }
        t->body.append(data, bytes);
        return bytes;
    }

    // The line comes without a terminating NUL, hence the view with an explicit length. The full
    // count is returned for every header, used or not, or curl would abort.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
            t->statusLine = line; // the last one wins: "100 Continue" comes before the real answer
        }
        return size * count;
    }

    // Returns false (and the reason) when the request cannot be made at all.
    bool Start(Transfer& t, std::string& why) {
        // Headers are checked before the easy handle exists, so a refused request leaves nothing
        // with curl to undo.
        for (const auto& [name, value] : t.request.headers) {
            if (name.empty() || HasLineBreakOrNul(name) || name.find(':') != std::string::npos ||
                HasLineBreakOrNul(value)) {
                why = "header \"" + (HasLineBreakOrNul(name) ? std::string("?") : name) +
                      "\" is not a valid header"; // never quote the value: it may be a secret
                return false;
            }
        }
        t.easy = curl_easy_init();
        if (!t.easy) {
            why = "could not create a transfer";
            return false;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        // Poll reads this pointer back to find the transfer a completion message belongs to.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "citydrive");
        // Any other method leaves curl at its default, a GET, and the body is not sent.
        if (t.request.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl keeps this pointer without copying, so the request's body must stay unchanged
            // until the handle is released. The explicit size lets the body contain NUL bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
        }
        // curl_slist_append copies the text, so the temporary string may go at once.
        for (const auto& [name, value] : t.request.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        t.headers = curl_slist_append(t.headers, "Expect:"); // no 100-continue round trip
        // The list is only referenced by the handle; Release frees it after the handle.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_multi_add_handle(multi, e);
        return true;
    }

    // The order matters: the handle leaves the multi handle, is then destroyed, and only then is
    // the header list it refers to freed. A transfer that never started has null in both fields
    // and passes through harmlessly.
    static void Release(Transfer& t, CURLM* multi) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    // Must run before Release, as the status is read from the easy handle. A 404 becomes a
    // ProtocolError that still carries its body, with the status line as the error; a 302 counts
    // as Success, being below 400.
    static HttpResponse Outcome(Transfer& t, CURLcode code) {
        HttpResponse r;
        if (code == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.body = std::move(t.body);
            if (r.status >= 400) {
                r.result = HttpResponse::Result::ProtocolError;
                r.error = t.statusLine.empty() ? "HTTP " + std::to_string(r.status) : t.statusLine;
            } else {
                r.result = HttpResponse::Result::Success;
            }
            return r;
        }
        // A transfer can break after the headers arrived, so a failure may still have a status.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Tested first, because hitting the limit also ends in CURLE_WRITE_ERROR and would
        // otherwise get curl's general message.
        if (t.tooLarge) {
            r.result = HttpResponse::Result::DataProcessingError;
            r.error = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
        } else if (code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR) {
            r.result = HttpResponse::Result::DataProcessingError;
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        } else {
            r.result = HttpResponse::Result::ConnectionError;
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        }
        return r;
    }
};

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    GlobalInitOnce();
    impl_->settings = settings;
    impl_->multi = curl_multi_init();
}

// The easy handles have to be taken out of the multi handle before it is cleaned up.
HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) Impl::Release(*t, impl_->multi);
    curl_multi_cleanup(impl_->multi);
}

// Only queues the request: even with no delay, nothing is sent until the next Poll.
void HttpClient::Send(HttpRequest request, Handler done, std::chrono::milliseconds delay) {
    auto t = std::make_unique<Impl::Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->startAt = Clock::now() + delay;
    t->maxBodyBytes = impl_->settings.maxBodyBytes;
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::Poll() {
    Impl& s = *impl_;
    // Owns the finished transfers once they are off the list, keeping their handlers alive until
    // they are called.
    std::vector<std::pair<std::unique_ptr<Impl::Transfer>, HttpResponse>> finished;

    const auto now = Clock::now();
    for (auto it = s.transfers.begin(); it != s.transfers.end();) {
        Impl::Transfer& t = **it;
        std::string why;
        // A null easy handle marks a transfer that has not started. One that cannot start is
        // reported in this same Poll, with status 0.
        if (!t.easy && t.startAt <= now && !s.Start(t, why)) {
            Impl::Release(t, s.multi);
            HttpResponse r;
            r.result = HttpResponse::Result::ConnectionError;
            r.error = why;
            finished.emplace_back(std::move(*it), std::move(r));
            it = s.transfers.erase(it);
            continue;
        }
        ++it;
    }

    int running = 0;
    curl_multi_perform(s.multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Impl::Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // The message belongs to curl and is invalid once its handle is removed, so the result is
        // copied before Release.
        const CURLcode code = msg->data.result;
        auto it = std::find_if(s.transfers.begin(), s.transfers.end(),
                               [raw](const auto& t) { return t.get() == raw; });
        if (it == s.transfers.end()) continue;
        HttpResponse r = Impl::Outcome(**it, code);
        Impl::Release(**it, s.multi);
        finished.emplace_back(std::move(*it), std::move(r));
        s.transfers.erase(it);
    }

    // Handlers run last, so one may send a new request (a retry) from inside.
    for (auto& [t, r] : finished)
        if (t->done) t->done(r);
}

std::size_t HttpClient::Pending() const { return impl_->transfers.size(); }

// Works byte by byte, so a two-byte UTF-8 character becomes two escapes. "/" and "&" are escaped
// too, so pass single components and not a whole URL.
std::string HttpClient::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The two halves of the byte pick the digits: a space is 32, giving 32 >> 4 = 2 and 32
            // & 15 = 0, so "%20". An unsigned c keeps the index from going negative for bytes
            // above 127.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace engine
