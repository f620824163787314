#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsCheckpointer;

// One stored value: a key holds exactly one of these.
using PrefsValue = std::variant<std::int32_t, float, std::string>;

// "int", "float" or "string".
const char* PrefsTypeName(const PrefsValue& value);

// The player's preferences: integers, floats and strings by case-sensitive key, kept in one
// SQLite file with a write-ahead log. Reads come from a copy held in memory; every write is
// committed to the file before it returns, so a killed process loses nothing it was told was
// written. Checkpoints run on a thread of the store's own.
// Only one store may have a file open at a time (an exclusive lock on "<file>.lock").
class PrefsStore {
public:
    // How hard a commit pushes to the disk. Both survive a killed process. Full also keeps
    // every commit through a power cut or an operating system crash, at the cost of a disk
    // flush inside every set; with Normal such a crash can undo the commits made since the
    // last checkpoint, never corrupt the file. bench_prefs measures both.
    enum class Sync { Full, Normal };

    struct OpenResult {
        std::unique_ptr<PrefsStore> store; // null when the file could not be opened
        std::string error;                 // why, when store is null
        // The file opened but failed its checks: it was moved aside to damagedCopy and the store
        // started empty. A file that cannot be opened at all (no permission, a full disk) is left
        // where it is and gives an error.
        bool recoveredFromDamage = false;
        std::filesystem::path damagedCopy;
    };

    // The store's file inside a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

    // Opens (or creates) the store file. The folder must exist.
    static OpenResult Open(const std::filesystem::path& file, Sync sync = Sync::Normal);

    struct Entry {
        std::string key;
        PrefsValue value;
    };

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Absent keys, and keys last written with another type, read as 0, 0.0f or "".
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Each set replaces whatever the key held, of any type. Returns false (and logs) when the
    // write could not be committed; the key then keeps its previous value.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Every key and its value, sorted by key.
    std::vector<Entry> Entries() const;

    const std::filesystem::path& File() const { return file_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Mirror = std::unordered_map<std::string, PrefsValue, KeyHash, std::equal_to<>>;

    PrefsStore(std::filesystem::path file, int lockFd, sqlite3* db, sqlite3_stmt* upsert, Mirror values,
               std::unique_ptr<PrefsCheckpointer> checkpointer);
    bool Set(std::string_view key, PrefsValue value);
    const PrefsValue* Find(std::string_view key) const;

    std::filesystem::path file_;
    int lockFd_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    Mirror values_;
    std::unique_ptr<PrefsCheckpointer> checkpointer_;
};

} // namespace engine
