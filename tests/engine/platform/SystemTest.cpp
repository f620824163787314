/*
 * Runs small tables of inputs through the language lookup and the URL check. The language test
 * clears the other locale variables and then varies LANG, so that the result depends on the table
 * and not on the machine. The URL test first checks the yes-or-no answer alone, then calls OpenUrl
 * with two refused addresses and looks at what reached the log.
 */
#include "support/ScopedEnv.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace engine;

namespace {


TEST(SystemLanguage, ComesFromTheSystemLocaleAsLanguageAndRegion) {
    struct Case {
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"pt_BR.UTF-8", "pt-BR"},
        {"tr_TR", "tr-TR"},
        {"ja", "ja"},
        {"zh_CN.UTF-8", "zh-CN"},
        {"C.UTF-8", ""},
        {"POSIX", ""},
    };
    // Left over from the user's session, these could decide the result: LC_ALL and LC_MESSAGES
    // outrank LANG.
    ScopedEnv noOverride("CITYDRIVE_LANGUAGE", nullptr);
    ScopedEnv noList("LANGUAGE", nullptr);
    ScopedEnv noAll("LC_ALL", nullptr);
    ScopedEnv noMessages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(SystemLanguage(), c.expected) << c.lang;
    }
}

TEST(SystemLanguage, EnvironmentOverrideWins) {
    // LANG names a usable language too, so "ar" can only come from the override.
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    ScopedEnv forced("CITYDRIVE_LANGUAGE", "ar");
    EXPECT_EQ(SystemLanguage(), "ar");
}

TEST(OpenUrl, OnlyWebAndMailAddressesWithoutSpacesOrControlCharactersAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"mailto:team@example.com", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"; rm -rf ~", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;

    ScopedLogCapture log;
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("file:///etc/passwd"));
    // Logged raw, the newline would begin a forged line that looks like a real error.
    EXPECT_FALSE(OpenUrl("https://x/\nERROR forged"));
    EXPECT_FALSE(log.Contains("\nERROR")) << "control characters are masked in the log";
}

} // namespace
