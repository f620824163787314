#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread by other threads (service callbacks): Post from any thread, and
// the engine runs what was posted at the start of its next frame, in the order posted.
class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
    }
    // Runs what was posted before the call; work posted while it runs waits for the next call.
    void RunPosted() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(mutex_);
            due.swap(posted_);
        }
        for (auto& work : due) work();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

} // namespace engine
