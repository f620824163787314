// The start scene: the splash in the player's language.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Label.h"
#include "game/localization/LocalizeManager.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <optional>

using Vantrel::LocalizeManager;
using Vantrel::SupportedLanguage;

TEST(StartScene, TheSplashSpeaksTheStartUpLanguageFromItsFirstFrame) {
    struct Case {
        std::optional<int> storedPosition; // "Selected Language"; none on a first run
        const char* device;
        SupportedLanguage shown;
    } cases[] = {
        {4, "en-US", SupportedLanguage::German},
        {std::nullopt, "pt-BR", SupportedLanguage::Portuguese},
        {std::nullopt, "ja", SupportedLanguage::Japanese},
    };
    SceneHarness game;
    LocalizeManager& manager = LocalizeManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Made anew for each case, so the German choice stored by the first does not decide the
        // language of the next two.
        TestProfile profile;
        if (c.storedPosition) engine::PlayerPrefs::SetInt("Selected Language", *c.storedPosition);
        ScopedEnv device("CITYDRIVE_LANGUAGE", c.device);
        // Borrows the shared manager to look up the expected word, then puts English back. The
        // scene itself must switch the language, or the label would show the English word.
        manager.defaultLanguage = c.shown;
        const std::string expected = manager.Convert("LOADING");
        manager.defaultLanguage = SupportedLanguage::English; // as a new process starts
        ASSERT_NE(expected, manager.Convert("LOADING")) << "the word must differ from the English one";

        game.Load(0);
        auto* loading = game.Find<engine::Label>("LoadingText");
        ASSERT_TRUE(loading);
        EXPECT_EQ(loading->text, expected);
        EXPECT_EQ(manager.defaultLanguage, c.shown);
    }
    // The manager outlives this test, so later tests must find it in English again.
    manager.defaultLanguage = SupportedLanguage::English;
}
