/*
 * Checks the static PlayerPrefs calls against a real store in a temporary folder. Bind gets a raw
 * pointer while the test keeps the ownership, so Unbind comes before the store is destroyed.
 * Results are read back from the store itself as well, to show where the writes went.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using engine::PrefsStore;

TEST(PlayerPrefs, ForwardsToTheBoundStore) {
    TempFolder folder;
    auto store = PrefsStore::Open(PrefsStore::FileIn(folder.Path())).store;
    ASSERT_TRUE(store);
    store->SetInt("TOTAL COIN", 4400);

    PlayerPrefs::Bind(store.get());
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), 4400);
    EXPECT_TRUE(PlayerPrefs::HasKey("TOTAL COIN"));
    PlayerPrefs::SetInt("TOTAL COIN", PlayerPrefs::GetInt("TOTAL COIN") - 400);
    PlayerPrefs::SetFloat("XP", 250.5f);
    PlayerPrefs::SetString("PLATE", "UNBOUND");
    EXPECT_EQ(PlayerPrefs::GetFloat("XP"), 250.5f);
    EXPECT_EQ(PlayerPrefs::GetString("PLATE"), "UNBOUND");
    // PLATE holds a string, so reading it as an int gives 0 and no conversion.
    EXPECT_EQ(PlayerPrefs::GetInt("PLATE"), 0);
    PlayerPrefs::Unbind();

    EXPECT_EQ(store->GetInt("TOTAL COIN"), 4000);
    EXPECT_EQ(store->GetFloat("XP"), 250.5f);
    EXPECT_EQ(store->GetString("PLATE"), "UNBOUND");
}

TEST(PlayerPrefs, WithoutAStoreReadsGiveDefaultsAndWritesAreLoggedErrors) {
    TempFolder folder;
    auto store = PrefsStore::Open(PrefsStore::FileIn(folder.Path())).store;
    ASSERT_TRUE(store);
    store->SetInt("TOTAL COIN", 4400);
    // Binding first makes the test stricter: 4400 is in the store, yet after Unbind a read must
    // give 0.
    PlayerPrefs::Bind(store.get());
    PlayerPrefs::Unbind();

    engine::ScopedLogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("XP"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("PLATE"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("TOTAL COIN"));
    EXPECT_TRUE(log.Sink().Entries().empty());

    PlayerPrefs::SetInt("TOTAL COIN", 1);
    PlayerPrefs::SetFloat("XP", 1.0f);
    PlayerPrefs::SetString("PLATE", "X");
    // One error for each of the three writes; the reads before them logged nothing.
    ASSERT_EQ(log.Sink().Entries().size(), 3u);
    for (const auto& entry : log.Sink().Entries()) EXPECT_EQ(entry.level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("\"TOTAL COIN\""));
    EXPECT_TRUE(log.Contains("\"PLATE\""));
    EXPECT_EQ(store->GetInt("TOTAL COIN"), 4400);
    EXPECT_FALSE(store->HasKey("XP"));
}
