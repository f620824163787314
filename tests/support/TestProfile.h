#pragma once
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

// A real preferences store in a fresh folder, bound for game code for the test's lifetime.
// Reopen() closes and opens the same file, as a restart of the game would.
class TestProfile {
public:
    TestProfile() { Reopen(); }
    ~TestProfile() { engine::PlayerPrefs::Unbind(); }

    void Reopen() {
        engine::PlayerPrefs::Unbind();
        store_.reset();
        auto opened = engine::PrefsStore::Open(engine::PrefsStore::FileIn(folder_.Path()));
        EXPECT_TRUE(opened.store) << opened.error;
        store_ = std::move(opened.store);
        engine::PlayerPrefs::Bind(store_.get());
    }
    engine::PrefsStore& Store() { return *store_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::unique_ptr<engine::PrefsStore> store_;
};
