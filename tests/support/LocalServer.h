/*
 * Runs an httplib server on its own thread inside the test process, so a client under test makes
 * real requests to it. The test thread sets replies with Script and reads back what arrived with
 * Requests, while the server's threads go through Answer; mutex_ guards the replies, the position
 * in them and the request log that both sides share.
 */
#pragma once
#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A scripted HTTP(S) server on 127.0.0.1 for the translation clients' tests. Each request takes
// the next scripted reply; the last one repeats.
class LocalServer {
public:
    struct Reply {
        Reply(int s = 200, std::string b = "") : status(s), body(std::move(b)) {}
        // Promises a body of that many bytes, then closes the connection.
        static Reply Dropped(std::size_t bytes) {
            Reply r;
            r.drop = true;
            r.bytes = bytes;
            return r;
        }
        int status;
        std::string body; // "{auth}" is replaced by the request's Authorization header
        bool drop = false;
        std::size_t bytes = 0;
    };
    struct Seen {
        std::string method, path, body, authorization, contentType;
        std::multimap<std::string, std::string> params;
    };

    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
        server_->Get(".*", handle);
        server_->Post(".*", handle);
        server_->set_keep_alive_max_count(1); // one request per connection: stopping never waits on an idle one
        // Binding comes before the thread starts, so port_ is known and fixed when Address reads
        // it. The thread starts in the constructor body, once mutex_ and the other members Answer
        // uses exist, and the wait below keeps a test from connecting before the server runs.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return; without it join() would wait forever, and without
    // join() destroying a running std::thread would terminate the process.
    ~LocalServer() {
        server_->stop();
        thread_.join();
    }

    std::string Address(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
    }
    // Starts again at the first new reply but keeps seen_, so Requests still includes those made
    // under earlier scripts.
    void Script(std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        next_ = 0;
    }
    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.method, req.path, req.body, req.get_header_value("Authorization"),
                             req.get_header_value("Content-Type"), {req.params.begin(), req.params.end()}});
            // With two replies, next_ values 0, 1, 2, 3 pick indices 0, 1, 1, 1. With no script,
            // the default Reply stands: status 200 and an empty body.
            if (!replies_.empty()) reply = replies_[std::min(next_++, replies_.size() - 1)];
        }
        res.status = reply.status;
        if (reply.drop) {
            // The provider returns false on its first call, so the length is announced but no body
            // byte follows.
            res.set_content_provider(reply.bytes, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        std::string body = reply.body;
        for (auto at = body.find("{auth}"); at != std::string::npos; at = body.find("{auth}"))
            body.replace(at, 6, req.get_header_value("Authorization"));
        res.set_content(body, "application/json");
    }

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Reply> replies_;
    std::size_t next_ = 0;
    std::vector<Seen> seen_;
};
