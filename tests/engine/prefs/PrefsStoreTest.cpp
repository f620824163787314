/*
 * Checks that values written to a PrefsStore come back exactly. WriteProfile writes a fixed set of
 * keys and kReads lists what each must then read as, so the two have to be changed together;
 * ExpectReads compares them, both on the store that wrote them and after reopening. The remaining
 * tests cover the lock an open store holds on its file and the size of its write-ahead log.
 */
#include "engine/prefs/PrefsStore.h"

#include "support/TempFolder.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

using engine::PrefsStore;
using engine::PrefsValue;

namespace {

// For files that should open without trouble. A recovery counts as a failure, since it would mean
// an empty store in place of the saved values.
std::unique_ptr<PrefsStore> OpenIn(const TempFolder& folder) {
    auto opened = PrefsStore::Open(PrefsStore::FileIn(folder.Path()));
    EXPECT_TRUE(opened.store) << opened.error;
    EXPECT_FALSE(opened.recoveredFromDamage);
    return std::move(opened.store);
}

// The length is given because of the zero byte; without it the string would end after "a".
const std::string kBytes("a\0b\xff\n", 5);

// Later writes to a key replace earlier ones, whatever their type.
void WriteProfile(PrefsStore& store) {
    store.SetInt("TOTAL COIN", 4400);
    store.SetInt("CAR STATUS 5", 1);
    store.SetString("PLATE", "UNBOUND");
    store.SetFloat("XP", 12.5f);
    store.SetInt("LEVEL", 1);
    store.SetInt("LEVEL", 2);
    store.SetInt("Mixed", 7);
    store.SetString("Mixed", "seven");
    store.SetString("Later float", "x");
    store.SetFloat("Later float", 0.1f);
    store.SetInt("Selected Language", 0);
    store.SetString("PLAYER NAME", "");
    store.SetInt("Min", INT32_MIN);
    store.SetInt("Max", INT32_MAX);
    // The next five are floats that a careless round trip would change: the smallest subnormal,
    // the largest magnitude, infinity, NaN and the sign of zero.
    store.SetFloat("Tiny", FLT_TRUE_MIN);
    store.SetFloat("Huge", -FLT_MAX);
    store.SetFloat("Infinite", INFINITY);
    store.SetFloat("Not a number", NAN);
    store.SetFloat("Negative zero", -0.0f);
    store.SetString("Bytes", kBytes);
    store.SetString("Türkçe ŞEHİR", "değer");
    // The empty string is a key like any other.
    store.SetInt("", 3);
}

struct Read {
    std::string key;
    std::optional<PrefsValue> stored; // nullopt: absent
};

// Keys that differ from a written one only in case or by one space are listed as absent, so
// matching must be exact.
const Read kReads[] = {
    {"TOTAL COIN", 4400},
    {"total coin", std::nullopt},
    {"TOTAL COIN ", std::nullopt},
    {"CAR STATUS 5", 1},
    {"CAR STATUS5", std::nullopt},
    {"PLATE", std::string("UNBOUND")},
    {"XP", 12.5f},
    {"LEVEL", 2},
    {"Mixed", std::string("seven")},
    {"Later float", 0.1f},
    {"Selected Language", 0},
    {"PLAYER NAME", std::string()},
    {"Never written", std::nullopt},
    {"Min", INT32_MIN},
    {"Max", INT32_MAX},
    {"Tiny", FLT_TRUE_MIN},
    {"Huge", -FLT_MAX},
    {"Infinite", INFINITY},
    {"Not a number", NAN},
    {"Negative zero", -0.0f},
    {"Bytes", kBytes},
    {"Türkçe ŞEHİR", std::string("değer")},
    {"", 3},
};

// Compares bits, because == would call -0.0f and 0.0f equal. NaN is unequal even to itself and has
// many bit patterns, so two NaNs of any kind count as the same.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Each read type sees the stored value only when it was stored with that type.
void ExpectReads(const PrefsStore& store) {
    for (const auto& read : kReads) {
        SCOPED_TRACE("key \"" + read.key + "\"");
        // At most one of the three pointers is set, and the other getters must give their
        // defaults: XP is stored as 12.5f, so GetInt gives 0 and GetString "".
        const auto* i = read.stored ? std::get_if<std::int32_t>(&*read.stored) : nullptr;
        const auto* f = read.stored ? std::get_if<float>(&*read.stored) : nullptr;
        const auto* s = read.stored ? std::get_if<std::string>(&*read.stored) : nullptr;
        EXPECT_EQ(store.HasKey(read.key), read.stored.has_value());
        EXPECT_EQ(store.GetInt(read.key), i ? *i : 0);
        EXPECT_TRUE(SameFloat(store.GetFloat(read.key), f ? *f : 0.0f)) << store.GetFloat(read.key);
        EXPECT_EQ(store.GetString(read.key), s ? *s : "");
    }
}

} // namespace

TEST(PrefsStore, ReadsFollowTheLastWriteOfEachKey) {
    TempFolder folder;
    auto store = OpenIn(folder);
    for (const auto& read : kReads) { // a new store holds nothing
        EXPECT_FALSE(store->HasKey(read.key));
        EXPECT_EQ(store->GetInt(read.key), 0);
        EXPECT_EQ(store->GetFloat(read.key), 0.0f);
        EXPECT_EQ(store->GetString(read.key), "");
    }
    WriteProfile(*store);
    ExpectReads(*store);
}

TEST(PrefsStore, ValuesSurviveReopening) {
    TempFolder folder;
    // The temporary store is destroyed at the end of this statement, which closes the file before
    // the next open.
    WriteProfile(*OpenIn(folder));
    auto reopened = OpenIn(folder);
    ExpectReads(*reopened);
    // 23 rows less 4 leaves 19; a key written twice, such as LEVEL, counts once.
    ASSERT_EQ(reopened->Entries().size(), std::size(kReads) - 4); // less the four absent keys
    EXPECT_TRUE(reopened->SetInt("TOTAL COIN", 100));
    reopened.reset();
    EXPECT_EQ(OpenIn(folder)->GetInt("TOTAL COIN"), 100);
}

TEST(PrefsStore, ASecondOpenOfTheSameFileIsRefusedUntilTheFirstCloses) {
    TempFolder folder;
    const auto file = PrefsStore::FileIn(folder.Path());
    auto first = OpenIn(folder);
    first->SetInt("TOTAL COIN", 4400);

    // Both opens happen in this one process, so the lock must hold here too, although the message
    // speaks of another process.
    auto second = PrefsStore::Open(file);
    EXPECT_FALSE(second.store);
    EXPECT_NE(second.error.find("in use by another process"), std::string::npos) << second.error;
    EXPECT_FALSE(second.recoveredFromDamage);

    first.reset();
    EXPECT_EQ(OpenIn(folder)->GetInt("TOTAL COIN"), 4400);
}

// Without checkpoints the log would keep every page ever written: 20,000 sets without a pause
// write at least 80 MB of log pages.
TEST(PrefsStore, TheLogIsFoldedBackIntoTheFileWhileTheStoreIsOpen) {
    TempFolder folder;
    auto store = OpenIn(folder);
    for (int i = 0; i < 20000; ++i) ASSERT_TRUE(store->SetInt("CAR SPEED LEVEL" + std::to_string(i % 39), i));
    const auto log = PrefsStore::FileIn(folder.Path()).string() + "-wal";
    // 24 MiB, measured while the store is open, since closing removes the log.
    EXPECT_LT(std::filesystem::file_size(log), 24u << 20);
    store.reset();
    EXPECT_FALSE(std::filesystem::exists(log)); // closing folds in the rest
    // 19968 = 39 * 512 is the last i below 20000 that falls on key 0.
    EXPECT_EQ(OpenIn(folder)->GetInt("CAR SPEED LEVEL0"), 19968);
}
