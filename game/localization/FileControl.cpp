/*
 * Keeps the outcome of the latest download only, using a counter to tell it from earlier ones.
 */
#include "game/localization/FileControl.h"

namespace Vantrel {

void FileControl::LoadFile(const std::string& url) {
    const int generation = ++generation_;
    done_ = false;
    result_.reset();
    error_.clear();
    engine::HttpRequest req;
    req.url = url;
    client_.Send(std::move(req), [this, generation](const engine::HttpResponse& response) {
        // After two quick calls the counter is 2, so the first answer, holding 1, is dropped.
        if (generation != generation_) return; // a later LoadFile replaced this one
        done_ = true;
        if (response.result == engine::HttpResponse::Result::Success) result_ = response.body;
        else error_ = response.error;
    });
}

std::optional<std::string> FileControl::GetResult() const { return done_ ? result_ : std::nullopt; }

} // namespace Vantrel
