#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include "support/TempFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sqlite3.h>

using engine::PrefsStore;

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void WriteStoreWithManyKeys(const std::filesystem::path& file) {
    auto store = PrefsStore::Open(file).store;
    ASSERT_TRUE(store);
    for (int i = 0; i < 2000; ++i) store->SetInt("CAR SPEED LEVEL" + std::to_string(i), i);
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    const char* logged; // part of the reason in the log
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const std::filesystem::path& file) {
         std::string garbage;
         for (int i = 0; i < 200; ++i) garbage += "this is no database; ";
         WriteBytes(file, garbage);
         WriteBytes(file.string() + "-wal", "stale log");
         WriteBytes(file.string() + "-shm", "stale shared memory");
     },
     "not a database"},
    {"another program's database",
     [](const std::filesystem::path& file) { RunSql(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "other data"},
    {"a prefs table of another shape",
     [](const std::filesystem::path& file) { RunSql(file, "CREATE TABLE prefs(name TEXT, number INTEGER)"); },
     "unreadable schema"},
    {"a value of unknown type",
     [](const std::filesystem::path& file) {
         auto store = PrefsStore::Open(file).store;
         ASSERT_TRUE(store);
         store->SetInt("TOTAL COIN", 4400);
         store.reset();
         RunSql(file, "INSERT INTO prefs VALUES('XP', 'double', 1.5)");
     },
     "unknown type \"double\" under \"XP\""},
    {"a broken page",
     [](const std::filesystem::path& file) {
         WriteStoreWithManyKeys(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         bytes.replace(4096, 64, std::string(64, '\xff')); // the table's root page
         WriteBytes(file, bytes);
     },
     "failed its check"},
};

} // namespace

TEST(PrefsStore, ADamagedFileIsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const auto file = PrefsStore::FileIn(folder.Path());
        damage.make(file);
        const std::string original = ReadBytes(file);
        const bool hadLog = std::filesystem::exists(file.string() + "-wal");

        engine::ScopedLogCapture log;
        auto opened = PrefsStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_TRUE(opened.recoveredFromDamage);
        EXPECT_TRUE(opened.store->Entries().empty());

        const auto& copy = opened.damagedCopy;
        EXPECT_EQ(copy.parent_path(), folder.Path());
        EXPECT_TRUE(std::regex_match(copy.filename().string(), std::regex(R"(prefs\.db\.damaged-\d{8}T\d{6}Z)")))
            << copy;
        EXPECT_TRUE(ReadBytes(copy) == original) << "the damaged copy differs from the file as it was found";
        if (hadLog) { // the log goes with it; the shared-memory index is rebuilt on every open
            EXPECT_EQ(ReadBytes(copy.string() + "-wal"), "stale log");
            EXPECT_TRUE(std::filesystem::exists(copy.string() + "-shm"));
        }

        ASSERT_EQ(log.Sink().Entries().size(), 1u);
        const auto& entry = log.Sink().Entries()[0];
        EXPECT_EQ(entry.level, engine::LogLevel::Error);
        EXPECT_NE(entry.line.find(damage.logged), std::string::npos) << entry.line;
        EXPECT_NE(entry.line.find(copy.string()), std::string::npos) << entry.line;

        // The fresh store is a sound one.
        EXPECT_TRUE(opened.store->SetInt("TOTAL COIN", 4400));
        opened.store.reset();
        auto reopened = PrefsStore::Open(file);
        ASSERT_TRUE(reopened.store);
        EXPECT_FALSE(reopened.recoveredFromDamage);
        EXPECT_EQ(reopened.store->GetInt("TOTAL COIN"), 4400);
    }
}

TEST(PrefsStore, AnEmptyFileIsANewStoreNotADamagedOne) {
    TempFolder folder;
    const auto file = PrefsStore::FileIn(folder.Path());
    WriteBytes(file, "");
    auto opened = PrefsStore::Open(file);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_FALSE(opened.recoveredFromDamage);
    EXPECT_TRUE(opened.damagedCopy.empty());
}

TEST(PrefsStore, EveryDamagedCopyIsKeptEvenWithinOneSecond) {
    TempFolder folder;
    const auto file = PrefsStore::FileIn(folder.Path());
    std::vector<std::filesystem::path> copies;
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        WriteBytes(file, std::string(garbage) + std::string(600, '!'));
        engine::ScopedLogCapture quiet;
        auto opened = PrefsStore::Open(file);
        ASSERT_TRUE(opened.recoveredFromDamage);
        copies.push_back(opened.damagedCopy);
    }
    EXPECT_EQ(ReadBytes(copies[0]).substr(0, 13), "first garbage");
    EXPECT_EQ(ReadBytes(copies[1]).substr(0, 14), "second garbage");
    EXPECT_EQ(ReadBytes(copies[2]).substr(0, 13), "third garbage");
}
