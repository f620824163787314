/*
 * Runs SQLite write-ahead log checkpoints on a separate thread with its own database connection,
 * so callers do not wait for them. Request raises a flag and wakes the thread; Run clears it,
 * checkpoints once and waits again. The mutex guards both flags, and the destructor joins the
 * thread before closing the connection it uses.
 */
#include "engine/prefs/PrefsCheckpointer.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace engine {

std::unique_ptr<PrefsCheckpointer> PrefsCheckpointer::Start(const std::filesystem::path& file, bool fullSync,
                                                            std::string& error) {
    sqlite3* db = nullptr;
    const char* sync = fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    // Opened without the create flag, so the database file must already exist.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // SQLite normally supplies a handle even when opening fails; the message is read from it
        // before it is closed.
        error = std::string("cannot be opened for checkpoints: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<PrefsCheckpointer>(new PrefsCheckpointer(db));
}

// Run may start before this constructor returns, so the members it uses must be initialised before
// thread_.
PrefsCheckpointer::PrefsCheckpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

void PrefsCheckpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        // A flag, not a count: requests made during a checkpoint merge into one more run.
        requested_ = true;
    }
    wake_.notify_one();
}

void PrefsCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        // Stopping wins over a pending request, which is then dropped.
        if (stopping_) return;
        requested_ = false;
        // Released during the disk work, so Request and the destructor can set their flags
        // meanwhile.
        lock.unlock();
        // Passive: never blocks the game's writes, which go on appending to the log meanwhile.
        const int code = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Busy is not worth a warning: a later request can finish the work.
        if (code != SQLITE_OK && code != SQLITE_BUSY)
            Log::Warning("prefs: checkpoint of ", sqlite3_db_filename(db_, "main"), " failed: ", sqlite3_errmsg(db_));
        lock.lock();
    }
}

} // namespace engine
