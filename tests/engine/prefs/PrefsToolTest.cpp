/*
 * Runs the citydrive-prefs program as a separate process and checks its output, its exit code and
 * the store it leaves behind. A table drives the first test: each case gets a fresh folder with
 * four known values, runs one command and then reopens the store. The last test feeds a long load
 * through pipes, kills the tool partway and compares the store with the lines acknowledged so far.
 * An open store locks out others, so a test closes its own before it expects the tool to succeed.
 */
#include "engine/prefs/PrefsStore.h"

#include "support/TempFolder.h"
#include "ToolProcess.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::PrefsStore;
using engine::PrefsValue;

namespace {

// How standard output is compared. Json parses both sides, so layout and key order do not matter;
// Contains looks for a part of the text.
enum class Match { Exact, Json, Contains };

struct ToolCase {
    const char* name;
    std::vector<std::string> args; // "{dir}" stands for the data folder
    // Given to the tool as standard input. For `load`, only the first two tabs of a line split it,
    // so "string\tPLATE\tA\tB" stores "A\tB" under PLATE.
    std::string input;
    // 0 for success, 1 when `has` finds no key or a load stops at a bad line, 2 when the command
    // line cannot be used.
    int exitCode;
    std::string out;
    Match match = Match::Exact;
    // Empty means that standard error must be empty, not that it goes unchecked.
    std::string errContains = {};
    std::vector<std::pair<std::string, std::optional<PrefsValue>>> after = {}; // nullopt: absent
    // Overwrites the file with junk after the four starting values are written.
    bool damagedFirst = false;
};

const char* kDumped = R"({
  "CAR STATUS 5": {"type": "int", "value": 1},
  "PLATE": {"type": "string", "value": "UNBOUND"},
  "PLAYER NAME": {"type": "string", "value": "Ay\u015fe \"Ace\""},
  "XP": {"type": "float", "value": 0.1}
})";

// The range cases sit just outside the types: 2147483648 is INT32_MAX + 1, and 1e39 is above the
// largest float, about 3.4e38.
const ToolCase kCases[] = {
    {"get int", {"--data", "{dir}", "get", "int", "CAR STATUS 5"}, "", 0, "1\n"},
    {"get absent int", {"--data", "{dir}", "get", "int", "CAR STATUS5"}, "", 0, "0\n"},
    {"get float, shortest form", {"--data", "{dir}", "get", "float", "XP"}, "", 0, "0.1\n"},
    {"get absent float", {"--data", "{dir}", "get", "float", "TOTAL COIN"}, "", 0, "0\n"},
    {"get of another type", {"--data", "{dir}", "get", "int", "XP"}, "", 0, "0\n"},
    {"get string", {"--data", "{dir}", "get", "string", "PLATE"}, "", 0, "UNBOUND\n"},
    {"has", {"--data", "{dir}", "has", "CAR STATUS 5"}, "", 0, ""},
    {"has is case-sensitive", {"--data", "{dir}", "has", "car status 5"}, "", 1, ""},
    {"dump", {"--data", "{dir}", "dump"}, "", 0, kDumped, Match::Json},
    {"path", {"--data", "{dir}", "path"}, "", 0, "{dir}/prefs.db\n"},
    {"set", {"--data", "{dir}", "set", "int", "NEW KEY", "-5"}, "", 0, "", Match::Exact, "", {{"NEW KEY", -5}}},
    {"set replaces another type", {"--data", "{dir}", "set", "string", "XP", "lots"}, "", 0, "", Match::Exact, "",
     {{"XP", std::string("lots")}}},
    {"load",
     {"--data", "{dir}", "load"},
     "int\tTOTAL COIN\t4400\nfloat\tXP\t2.5\nstring\tPLATE\tA\tB\nstring\tPLAYER NAME\t\n",
     0,
     "ok 1\nok 2\nok 3\nok 4\n",
     Match::Exact,
     "",
     {{"TOTAL COIN", 4400}, {"XP", 2.5f}, {"PLATE", std::string("A\tB")}, {"PLAYER NAME", std::string()}}},
    {"load stops at a bad number",
     {"--data", "{dir}", "load"},
     "int\tA\t1\nint\tB\t1.5\nint\tC\t3\n",
     1,
     "ok 1\n",
     Match::Exact,
     "line 2:",
     {{"A", 1}, {"B", std::nullopt}, {"C", std::nullopt}}},
    {"load stops at an int out of range", {"--data", "{dir}", "load"}, "int\tA\t2147483648\n", 1, "", Match::Exact,
     "line 1:", {{"A", std::nullopt}}},
    {"load stops at a float out of range", {"--data", "{dir}", "load"}, "float\tF\t1e39\n", 1, "", Match::Exact,
     "line 1:", {{"F", std::nullopt}}},
    {"load stops at an unknown type", {"--data", "{dir}", "load"}, "int\tA\t1\ndouble\tB\t1\n", 1, "ok 1\n",
     Match::Exact, "line 2: unknown type \"double\"", {{"A", 1}, {"B", std::nullopt}}},
    {"load stops at a missing tab", {"--data", "{dir}", "load"}, "int\tA\t1\nint B 2\n", 1, "ok 1\n", Match::Exact,
     "line 2: expected TYPE<TAB>KEY<TAB>VALUE", {{"A", 1}}},
    {"a damaged store is reported", {"--data", "{dir}", "get", "int", "CAR STATUS 5"}, "", 0, "0\n", Match::Exact,
     "moved aside to {dir}/prefs.db.damaged-", {}, true},
    {"help", {"--help"}, "", 0, "usage: citydrive-prefs", Match::Contains},
    {"no command", {"--data", "{dir}"}, "", 2, "", Match::Exact, "usage: citydrive-prefs"},
    {"--data without a folder", {"--data"}, "", 2, "", Match::Exact, "usage: citydrive-prefs"},
    {"unknown command", {"--data", "{dir}", "remove", "XP"}, "", 2, "", Match::Exact, "unknown command"},
    {"unknown type", {"--data", "{dir}", "get", "double", "XP"}, "", 2, "", Match::Exact, "unknown type"},
    {"get without a key", {"--data", "{dir}", "get", "int"}, "", 2, "", Match::Exact, "usage: citydrive-prefs"},
    {"set of a bad number", {"--data", "{dir}", "set", "int", "A", "12abc"}, "", 2, "", Match::Exact,
     "not a valid int", {{"A", std::nullopt}}},
};

// The search goes on behind the inserted path, so a folder name that itself held "{dir}" could not
// make it loop for ever.
std::string Fill(std::string text, const std::string& dir) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size()))
        text.replace(at, 5, dir);
    return text;
}

// Presence is checked first because the getters give a default for an absent key, so an expected 0
// or "" would pass without it.
void ExpectValue(const PrefsStore& store, const std::string& key, const std::optional<PrefsValue>& expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    ASSERT_EQ(store.HasKey(key), expected.has_value());
    if (!expected) return;
    if (const auto* i = std::get_if<std::int32_t>(&*expected)) {
        EXPECT_EQ(store.GetInt(key), *i);
    } else if (const auto* f = std::get_if<float>(&*expected)) {
        EXPECT_EQ(store.GetFloat(key), *f);
    } else {
        EXPECT_EQ(store.GetString(key), std::get<std::string>(*expected));
    }
}

} // namespace

TEST(PrefsTool, CommandsPrintExitAndCommitAsDocumented) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string dir = folder.Path().string();
        const auto file = PrefsStore::FileIn(folder.Path());
        {
            // The inner scope closes the store, and so releases its lock, before the tool opens
            // the same file.
            auto store = PrefsStore::Open(file).store;
            ASSERT_TRUE(store);
            store->SetInt("CAR STATUS 5", 1);
            store->SetFloat("XP", 0.1f);
            store->SetString("PLATE", "UNBOUND");
            store->SetString("PLAYER NAME", "Ayşe \"Ace\"");
        }
        if (c.damagedFirst) std::ofstream(file, std::ios::binary) << std::string(1000, 'x');

        std::vector<std::string> args;
        for (const auto& arg : c.args) args.push_back(Fill(arg, dir));
        const auto run = RunTool(args, c.input);

        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string out = Fill(c.out, dir);
        switch (c.match) {
        case Match::Exact: EXPECT_EQ(run.out, out); break;
        case Match::Json: EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(out)) << run.out; break;
        case Match::Contains: EXPECT_NE(run.out.find(out), std::string::npos) << run.out; break;
        }
        if (c.errContains.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(Fill(c.errContains, dir)), std::string::npos) << run.err;
        }

        auto opened = PrefsStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        // This holds for the damaged case as well: the tool has already moved the bad file aside
        // and left a new store.
        EXPECT_FALSE(opened.recoveredFromDamage);
        for (const auto& [key, expected] : c.after) ExpectValue(*opened.store, key, expected);
    }
}

TEST(PrefsTool, AStoreInUseIsRefusedWithAClearError) {
    TempFolder folder;
    auto store = PrefsStore::Open(PrefsStore::FileIn(folder.Path())).store;
    ASSERT_TRUE(store);
    store->SetInt("TOTAL COIN", 4400);

    // Runs while `store` is still open. Exit code 3 is kept apart from a bad command line, and the
    // coins must stay at 4400.
    const auto run = RunTool({"--data", folder.Path().string(), "set", "int", "TOTAL COIN", "0"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("in use by another process"), std::string::npos) << run.err;
    EXPECT_EQ(store->GetInt("TOTAL COIN"), 4400);

    store.reset();
    EXPECT_EQ(RunTool({"--data", folder.Path().string(), "get", "int", "TOTAL COIN"}).out, "4400\n");
}

namespace {

// Far above the last kill point, 3000, so the tool is still loading when it is killed.
constexpr int kLoadLines = 20000;

std::string LoadKey(int line) { return "LOAD KEY " + std::to_string(line); }

PrefsValue LoadValue(int line) {
    switch (line % 3) {
    case 0: return line * 7;
    case 1: return static_cast<float>(line) + 0.5f;
    default: return "value " + std::to_string(line) + " ünïcode";
    }
}

std::string LoadLine(int line) {
    const auto value = LoadValue(line);
    std::string text;
    if (const auto* i = std::get_if<std::int32_t>(&value)) text = "int\t" + LoadKey(line) + "\t" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) text = "float\t" + LoadKey(line) + "\t" + std::to_string(*f);
    if (const auto* s = std::get_if<std::string>(&value)) text = "string\t" + LoadKey(line) + "\t" + *s;
    return text + "\n";
}

} // namespace

// The tool acknowledges a line only once it is committed, so killing it at any moment must
// lose no acknowledged line, half-write none and leave a file that opens cleanly.
TEST(PrefsTool, AKilledLoadKeepsEveryAcknowledgedLine) {
    // Writing to a pipe whose reader has died raises SIGPIPE, which would end the whole test
    // program. Ignored, it makes write fail, and the writer's loop stops.
    const auto previousPipeHandler = std::signal(SIGPIPE, SIG_IGN); // the writer outlives the tool
    for (const int killAfter : {1, 800, 3000}) {
        SCOPED_TRACE("killed after ack " + std::to_string(killAfter));
        TempFolder folder;
        int input[2], output[2];
        // Close-on-exec keeps the test's own pipe ends out of the tool. Otherwise it would hold a
        // write end of its own input and never see that input end.
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        const pid_t pid = StartTool({"--data", folder.Path().string(), "load"}, input[0], output[1], 2);
        // The tool has its own copies now. Kept open here, output[1] would stop the ack loop from
        // ever reaching the end, and input[0] would leave the writer blocked on a full pipe after
        // the kill.
        close(input[0]);
        close(output[1]);

        // The input is larger than a pipe holds. Written in full before any ack is read, it could
        // leave the test and the tool each waiting on a full pipe.
        std::thread writer([fd = input[1]] {
            for (int line = 1; line <= kLoadLines; ++line) {
                const std::string text = LoadLine(line);
                if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) break;
            }
            close(fd);
        });
        std::FILE* acks = fdopen(output[0], "r");
        int acked = 0;
        char ack[64];
        while (std::fgets(ack, sizeof ack, acks)) {
            int line = 0;
            EXPECT_EQ(std::sscanf(ack, "ok %d", &line), 1) << ack;
            // Acks must come in order without gaps, so the last number is also the count of
            // committed lines.
            EXPECT_EQ(line, acked + 1);
            acked = line;
            // Equality sends the signal once. Acks already in the pipe are still read afterwards,
            // so `acked` may end above killAfter.
            if (acked == killAfter) kill(pid, SIGKILL);
        }
        std::fclose(acks);
        int status = 0;
        waitpid(pid, &status, 0);
        // With the tool gone, a writer still blocked on the pipe gets an error and ends, so the
        // join returns.
        writer.join();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the tool was not killed midway";
        EXPECT_GE(acked, killAfter);
        EXPECT_LT(acked, kLoadLines);

        auto opened = PrefsStore::Open(PrefsStore::FileIn(folder.Path()));
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_FALSE(opened.recoveredFromDamage);
        const auto& store = *opened.store;
        for (int line = 1; line <= acked; ++line) ExpectValue(store, LoadKey(line), LoadValue(line));
        // A line past the last ack may have been committed just before the kill. It may be present
        // or not, but if present its value must be whole.
        for (int line = acked + 1; line <= kLoadLines; ++line)
            if (store.HasKey(LoadKey(line))) ExpectValue(store, LoadKey(line), LoadValue(line));
    }
    std::signal(SIGPIPE, previousPipeHandler);
}
