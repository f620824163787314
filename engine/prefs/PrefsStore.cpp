#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsCheckpointer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
// Checkpoints copy the log's pages into the file and flush both to the disk, which can take
// milliseconds. The checkpointer does that off the game's thread once the log holds
// kCheckpointPages (about 1 MB); it can only finish, and let the log start over, in a pause
// between writes. A long run of writes without one (a bulk load) checkpoints inline at
// kInlineCheckpointPages (16 MB), so the log never grows without bound.
constexpr int kCheckpointPages = 256;
constexpr int kInlineCheckpointPages = 4096;

int OnCommit(void* checkpointer, sqlite3* db, const char*, int pagesInLog) {
    if (pagesInLog >= kInlineCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (pagesInLog >= kCheckpointPages)
        static_cast<PrefsCheckpointer*>(checkpointer)->Request();
    return SQLITE_OK;
}

// The checkpointer takes the log's write lock for microseconds now and then; a set that meets
// it waits in small steps (SQLite's own wait would sleep a whole millisecond), for at most a
// second.
int WaitBriefly(void*, int attempts) {
    if (attempts >= 20000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    return 1;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    auto text = file.native();
    text += suffix;
    return text;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// What came of trying to use a file as the store.
struct Connection {
    enum class Status { Ok, Damaged, Failed };
    Status status = Status::Failed;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::vector<PrefsStore::Entry> entries;

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        upsert = nullptr;
        db = nullptr;
    }
};

Connection Stop(Connection connection, Connection::Status status, std::string reason) {
    connection.status = status;
    connection.reason = std::move(reason);
    connection.Close();
    return connection;
}

// Damage means the bytes themselves are bad; anything else (a full disk, a read-only file,
// an I/O error) must not cost the player the file.
Connection StopOn(Connection connection, int code, const std::string& what) {
    const int primary = code & 0xff;
    const bool damage = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    // A full disk shows up as an I/O error on the log's shared-memory file; say what it is.
    std::string reason = primary == SQLITE_FULL || sqlite3_system_errno(connection.db) == ENOSPC
                             ? "cannot be opened: the disk is full"
                             : what + ": " + sqlite3_errmsg(connection.db);
    const auto status = damage ? Connection::Status::Damaged : Connection::Status::Failed;
    return Stop(std::move(connection), status, std::move(reason));
}

// Runs a statement and returns its first row's first column (or "").
int RunOne(sqlite3* db, const char* sql, std::string& firstColumn) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) firstColumn = ColumnText(statement, 0);
        if (code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code;
}

// Reads every row into c.entries. A row of a type we never write sets c.reason.
int ReadEntries(Connection& c) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(c.db, kSelectAll, -1, &select, nullptr);
    if (code != SQLITE_OK) {
        c.reason = std::string("has an unreadable schema: ") + sqlite3_errmsg(c.db);
        return SQLITE_OK;
    }
    while (c.reason.empty() && (code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        const std::string_view type = ColumnText(select, 1);
        if (type == "int") {
            c.entries.push_back({std::move(key), static_cast<std::int32_t>(sqlite3_column_int(select, 2))});
        } else if (type == "float") {
            // SQLite keeps a NaN as NULL.
            const bool isNull = sqlite3_column_type(select, 2) == SQLITE_NULL;
            const float value = isNull ? NAN : static_cast<float>(sqlite3_column_double(select, 2));
            c.entries.push_back({std::move(key), value});
        } else if (type == "string") {
            c.entries.push_back({std::move(key), std::string(ColumnText(select, 2))});
        } else {
            c.reason = "holds a value of unknown type \"" + std::string(type) + "\" under \"" + key + "\"";
        }
    }
    sqlite3_finalize(select);
    return c.reason.empty() && code != SQLITE_DONE ? code : SQLITE_OK;
}

Connection Connect(const std::filesystem::path& file, PrefsStore::Sync sync) {
    using Status = Connection::Status;
    Connection c;
    // A file we may not read is no damaged file: it stays where it is, the player's progress in it.
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Stop(std::move(c), Status::Failed, std::string("cannot be read: ") + std::strerror(errno));
        ::close(fd);
    }
    int code = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return StopOn(std::move(c), code, "cannot be opened");
    sqlite3_extended_result_codes(c.db, 1);
    if (sqlite3_db_readonly(c.db, "main") == 1) return Stop(std::move(c), Status::Failed, "is read-only");

    // Nothing is written until the file is known to be a store (or new), so that a damaged
    // file is moved aside as it was found; closing must not fold its log into it either.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string answer;
    if ((code = RunOne(c.db, "PRAGMA quick_check", answer)) != SQLITE_OK)
        return StopOn(std::move(c), code, "cannot be read");
    if (answer != "ok") return Stop(std::move(c), Status::Damaged, "failed its check: " + answer);
    std::string objects, stores;
    if ((code = RunOne(c.db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK ||
        (code = RunOne(c.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", stores)) !=
            SQLITE_OK)
        return StopOn(std::move(c), code, "cannot be read");
    if (stores == "0" && objects != "0")
        return Stop(std::move(c), Status::Damaged, "holds other data than preferences");
    if (stores != "0") {
        // A table named prefs that is not ours fails to take these statements.
        if (sqlite3_prepare_v2(c.db, kUpsert, -1, &c.upsert, nullptr) != SQLITE_OK)
            return Stop(std::move(c), Status::Damaged,
                        std::string("has an unreadable schema: ") + sqlite3_errmsg(c.db));
        if ((code = ReadEntries(c)) != SQLITE_OK) return StopOn(std::move(c), code, "cannot be read");
        if (!c.reason.empty()) return Stop(std::move(c), Status::Damaged, c.reason);
    }

    if ((code = RunOne(c.db, "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK)
        return StopOn(std::move(c), code, "cannot be written");
    if (answer != "wal")
        return Stop(std::move(c), Status::Failed, "cannot keep a write-ahead log (journal mode " + answer + ")");
    const char* syncPragma = sync == PrefsStore::Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((code = RunOne(c.db, syncPragma, answer)) != SQLITE_OK ||
        (code = RunOne(c.db, "PRAGMA journal_size_limit=1048576", answer)) != SQLITE_OK) // shrinks after a burst
        return StopOn(std::move(c), code, "cannot be configured");
    if (!c.upsert) {
        if ((code = RunOne(c.db, kSchema, answer)) != SQLITE_OK ||
            (code = sqlite3_prepare_v2(c.db, kUpsert, -1, &c.upsert, nullptr)) != SQLITE_OK)
            return StopOn(std::move(c), code, "cannot hold preferences");
    }
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    c.status = Status::Ok;
    return c;
}

// Renames the file and its write-ahead log and shared-memory files to
// "<file>.damaged-<UTC time>", never over an earlier copy. Returns the new name of the file.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
    const auto stem = WithSuffix(file, ".damaged-" + UtcStamp());
    auto target = stem;
    std::error_code ignored;
    const auto taken = [&](const std::filesystem::path& name) {
        return std::filesystem::exists(name, ignored) || std::filesystem::exists(WithSuffix(name, "-wal"), ignored);
    };
    for (int n = 2; taken(target); ++n) target = WithSuffix(WithSuffix(stem, "-"), std::to_string(n));
    std::filesystem::rename(file, target, error);
    if (error) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto from = WithSuffix(file, suffix);
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, WithSuffix(target, suffix), error);
        if (error) return {};
    }
    return target;
}

// Holds an exclusive lock on "<file>.lock" so that two processes never share the store.
int LockFile(const std::filesystem::path& file, std::string& error) {
    const auto lockPath = WithSuffix(file, ".lock");
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create the lock file " + lockPath.string() + ": " + std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK
                    ? file.string() + " is in use by another process (it holds " + lockPath.string() + ")"
                    : "cannot lock " + lockPath.string() + ": " + std::strerror(why);
        return -1;
    }
    return fd;
}

template <class T> T ValueOr(const PrefsValue* value, T fallback) {
    const T* held = value ? std::get_if<T>(value) : nullptr;
    return held ? *held : fallback;
}

} // namespace

const char* PrefsTypeName(const PrefsValue& value) {
    static constexpr const char* names[] = {"int", "float", "string"};
    return names[value.index()];
}

std::filesystem::path PrefsStore::FileIn(const std::filesystem::path& dataFolder) { return dataFolder / "prefs.db"; }

PrefsStore::OpenResult PrefsStore::Open(const std::filesystem::path& file, Sync sync) {
    OpenResult result;
    const int lockFd = LockFile(file, result.error);
    if (lockFd < 0) return result;

    Connection c = Connect(file, sync);
    if (c.status == Connection::Status::Damaged) {
        std::error_code error;
        result.damagedCopy = MoveAside(file, error);
        if (error) {
            ::close(lockFd);
            result.error = file.string() + " " + c.reason + ", and moving it aside failed: " + error.message();
            return result;
        }
        result.recoveredFromDamage = true;
        Log::Error("prefs: ", file.string(), " ", c.reason, "; moved it to ", result.damagedCopy.string(),
                   " and started an empty store");
        c = Connect(file, sync);
    }
    std::unique_ptr<PrefsCheckpointer> checkpointer;
    if (c.status == Connection::Status::Ok) {
        checkpointer = PrefsCheckpointer::Start(file, sync == Sync::Full, c.reason);
        if (!checkpointer) {
            c.Close();
            c.status = Connection::Status::Failed;
        }
    }
    if (c.status != Connection::Status::Ok) {
        ::close(lockFd);
        result.error = file.string() + " " + c.reason;
        return result;
    }
    // Replaces SQLite's own checkpoints, which would run inside a set.
    sqlite3_wal_hook(c.db, OnCommit, checkpointer.get());
    sqlite3_busy_handler(c.db, WaitBriefly, nullptr);

    Mirror values;
    for (auto& entry : c.entries) values.insert_or_assign(std::move(entry.key), std::move(entry.value));
    result.store.reset(new PrefsStore(file, lockFd, c.db, c.upsert, std::move(values), std::move(checkpointer)));
    return result;
}

PrefsStore::PrefsStore(std::filesystem::path file, int lockFd, sqlite3* db, sqlite3_stmt* upsert, Mirror values,
                       std::unique_ptr<PrefsCheckpointer> checkpointer)
    : file_(std::move(file)), lockFd_(lockFd), db_(db), upsert_(upsert), values_(std::move(values)),
      checkpointer_(std::move(checkpointer)) {}

PrefsStore::~PrefsStore() {
    // The last connection to close folds the log into the file; the checkpointer's goes first.
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
    ::close(lockFd_);
}

const PrefsValue* PrefsStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::int32_t PrefsStore::GetInt(std::string_view key) const { return ValueOr<std::int32_t>(Find(key), 0); }
float PrefsStore::GetFloat(std::string_view key) const { return ValueOr<float>(Find(key), 0.0f); }
std::string PrefsStore::GetString(std::string_view key) const { return ValueOr<std::string>(Find(key), {}); }
bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) { return Set(key, value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool PrefsStore::SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

bool PrefsStore::Set(std::string_view key, PrefsValue value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, PrefsTypeName(value), -1, SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    // In autocommit mode the write is committed when the statement finishes.
    const int code = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (code != SQLITE_DONE) {
        Log::Error("prefs: could not write \"", key, "\" to ", file_.string(), ": ", sqlite3_errmsg(db_));
        return false;
    }
    if (auto found = values_.find(key); found != values_.end())
        found->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    return true;
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

} // namespace engine
