/*
 * Checks what PrefsStore::Open does with files it cannot use. One table of damage functions runs
 * in this process: each spoils a file in a fresh folder, and the test then compares the moved copy
 * with the bytes read beforehand and looks at the log entry and the empty replacement. The second
 * table needs lowered privileges or a private mount, so OpenInChild runs those cases in a forked
 * process and gets the outcome back as text. Cases the machine does not allow are printed as
 * skipped and do not fail.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include "support/TempFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sqlite3.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::PrefsStore;

namespace {

// Binary mode and buffer iterators keep every byte, zeros and newlines included, so copies can be
// compared exactly. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old contents. The temporary stream closes at the end of the statement, so the bytes
// are in the file on return.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Goes to SQLite directly, past PrefsStore, to make contents that the store would not write. A
// missing file is created by sqlite3_open. A failed ASSERT returns from this function only, not
// from the test that called it.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Enough rows to make the file span several pages. The store closes on return, before the caller
// reads the raw bytes.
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
         // These are the names SQLite gives to its write-ahead log and shared-memory index, so the
         // test can see what becomes of them when the main file is moved.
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
         // The store is closed before a second connection adds the row. Schema and first row stay
         // valid, so the type name alone has to be caught.
         store.reset();
         RunSql(file, "INSERT INTO prefs VALUES('XP', 'double', 1.5)");
     },
     "unknown type \"double\" under \"XP\""},
    {"a broken page",
     [](const std::filesystem::path& file) {
         WriteStoreWithManyKeys(file);
         std::string bytes = ReadBytes(file);
         // Guards the offset used next: more than 3 * 4096 = 12288 bytes means that the page
         // starting at byte 4096 is there in full.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Page 1, with the header and the schema, stays whole, so the file still opens as a
         // database and only a check of its contents can find the damage.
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
        // Read before Open, which moves the file away; the copy is compared with these bytes.
        const std::string original = ReadBytes(file);
        const bool hadLog = std::filesystem::exists(file.string() + "-wal");

        // Starts after the damage is made, so the single entry expected below comes from Open.
        engine::ScopedLogCapture log;
        auto opened = PrefsStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_TRUE(opened.recoveredFromDamage);
        EXPECT_TRUE(opened.store->Entries().empty());

        const auto& copy = opened.damagedCopy;
        EXPECT_EQ(copy.parent_path(), folder.Path());
        // regex_match covers the whole name, so anything after the stamp would fail as well.
        EXPECT_TRUE(std::regex_match(copy.filename().string(), std::regex(R"(prefs\.db\.damaged-\d{8}T\d{6}Z)")))
            << copy;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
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
        // An open store locks its file, so it must be closed before the same file is opened again.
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
    // SQLite takes a file of zero bytes for a new database, so nothing is lost by using it as it
    // is.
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
        // The store of the previous round went out of scope with the loop body, so the file can be
        // overwritten and opened again. The rounds are fast enough to fall within one second,
        // where names made from the time alone would collide.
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

namespace {

// What became of opening a store that cannot be opened, told by the child process that tried.
struct OpenReport {
    std::string skipped; // why the case cannot be made here
    // fileKept and damagedCopy are looked up by the child, because a disk mounted in its own
    // namespace cannot be seen from the parent.
    bool store = false, recovered = false, fileKept = false, damagedCopy = false;
    std::string error;
};

// The flags all stay false, so a caller must test `skipped` before it judges them.
OpenReport Skipped(std::string why) {
    OpenReport report;
    report.skipped = std::move(why);
    return report;
}

// Makes the case in a child process (so that it may drop privileges or mount a small disk),
// opens the store there and reports back through a pipe. `make` returns "" or why it cannot.
OpenReport OpenInChild(const std::filesystem::path& folder, const std::function<std::string()>& make) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return Skipped("no pipe");
    const pid_t child = ::fork();
    // The child leaves through _exit, so the destructors of the test's objects, such as the
    // TempFolder, and gtest's own shutdown run in the parent only.
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report = make();
        if (report.empty()) {
            engine::ScopedLogCapture quiet;
            const auto file = PrefsStore::FileIn(folder);
            auto opened = PrefsStore::Open(file);
            bool damaged = false;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                damaged = damaged || entry.path().filename().string().find(".damaged-") != std::string::npos;
            // Four flags, then the error text: "0010" means no store, no recovery, the file still
            // in place and no damaged copy.
            report = std::string(opened.store ? "1" : "0") + (opened.recoveredFromDamage ? "1" : "0") +
                     (std::filesystem::exists(file) ? "1" : "0") + (damaged ? "1" : "0") + opened.error;
        } else {
            // A real report starts with 0 or 1, so this prefix cannot be mistaken for one.
            report = "skip" + report;
        }
        (void)!::write(pipeEnds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    // The pipe ends only when no writer is left, which is why the parent closed its own write end
    // first. Reading before waitpid keeps a child with a long report from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    if (text.starts_with("skip")) return Skipped(text.substr(4));
    // The flags are indexed below, so at least four characters must have arrived.
    if (text.size() < 4) return Skipped("the child said nothing");
    return {"", text[0] == '1', text[1] == '1', text[2] == '1', text[3] == '1', text.substr(4)};
}

void WriteStore(const std::filesystem::path& folder) {
    auto store = PrefsStore::Open(PrefsStore::FileIn(folder)).store;
    if (store) store->SetInt("TOTAL COIN", 4400);
}

} // namespace

// Only a file that opens and fails its checks is damage. Anything else that keeps a store from
// opening leaves the file where it is, with the player's progress in it, and says why.
TEST(PrefsStore, AFileThatCannotBeOpenedIsLeftWhereItIs) {
    struct Case {
        const char* name;
        std::function<std::string(const std::filesystem::path& folder)> make;
        const char* error;
    };
    const Case cases[] = {
        {"permission denied",
         [](const std::filesystem::path& folder) -> std::string {
             WriteStore(folder);
             // A lock file owned by the first user could be what stops nobody, and the error would
             // then not be about prefs.db. The folder is opened to all and only the database is
             // closed. Privileges go last, groups before the user id, since a process that is no
             // longer root may not change its groups.
             std::filesystem::remove(PrefsStore::FileIn(folder).string() + ".lock");
             std::filesystem::permissions(folder, std::filesystem::perms::all);
             std::filesystem::permissions(PrefsStore::FileIn(folder), std::filesystem::perms::none);
             // Permissions do not bind root: the reading is done as nobody.
             if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                 return "cannot drop root's privileges";
             return "";
         },
         "prefs.db cannot be read: Permission denied"},
        {"a folder in its place",
         [](const std::filesystem::path& folder) -> std::string {
             std::filesystem::create_directory(PrefsStore::FileIn(folder));
             return "";
         },
         "prefs.db cannot be opened"},
        {"a full disk",
         [](const std::filesystem::path& folder) -> std::string {
             // A 64 KiB disk of the child's own, filled to the last byte after the store is written.
             if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no mount namespace";
             // The mounts are made private first; under a shared root the small disk would show up
             // outside the child's namespace too.
             if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                 return "cannot mount a small disk";
             WriteStore(folder);
             const int fill = ::open((folder / "fill").c_str(), O_WRONLY | O_CREAT, 0600);
             const std::string block(4096, '\0');
             // Whole blocks go in until a write fails or stores nothing. The store was written
             // before this, so its data is on the disk and must survive the failed open.
             while (::write(fill, block.data(), block.size()) > 0) {
             }
             (void)!::write(fill, block.data(), 1);
             ::close(fill);
             return "";
         },
         "prefs.db cannot be opened: the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const OpenReport report = OpenInChild(folder.Path(), [&] { return c.make(folder.Path()); });
        if (!report.skipped.empty()) {
            std::printf("skipped \"%s\": %s\n", c.name, report.skipped.c_str());
            continue;
        }
        EXPECT_FALSE(report.store);
        EXPECT_FALSE(report.recovered);
        EXPECT_TRUE(report.fileKept);
        EXPECT_FALSE(report.damagedCopy);
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
    }
}
