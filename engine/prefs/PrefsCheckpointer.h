#pragma once
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// Folds the store's write-ahead log back into its file on a thread of its own, so that no
// set on the game's thread ever waits for the disk to flush a checkpoint.
class PrefsCheckpointer {
public:
    // Opens a second connection to the store file; null (and error) when it cannot.
    static std::unique_ptr<PrefsCheckpointer> Start(const std::filesystem::path& file, bool fullSync,
                                                    std::string& error);

    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    // Asks for a checkpoint soon; requests made while one runs are merged into the next.
    void Request();

private:
    explicit PrefsCheckpointer(sqlite3* db);
    void Run();

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
