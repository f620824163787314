#pragma once
#include "engine/net/HttpClient.h"

#include <optional>
#include <string>

namespace Vantrel {

// Downloads one address at a time over the given client (whose owner polls it).
class FileControl {
public:
    explicit FileControl(engine::HttpClient& client) : client_(client) {}

    // Starts a GET request; a download still under way is left to finish unseen.
    void LoadFile(const std::string& url);
    bool IsDone() const { return done_; }
    // The answer's body when the request finished without error; no text otherwise.
    std::optional<std::string> GetResult() const;
    // Why the finished request failed; empty after success.
    const std::string& Error() const { return error_; }

private:
    engine::HttpClient& client_;
    int generation_ = 0;
    bool done_ = false;
    std::optional<std::string> result_;
    std::string error_;
};

} // namespace Vantrel
