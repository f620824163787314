/*
 * Pins down the stored key texts, the values a first run writes, the experience curve and the
 * capped sums. The tests that touch preferences open a TestProfile first, then read back through
 * PlayerPrefs. They spell the keys out as literals, so a changed key constant fails here instead
 * of silently losing a saved value.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "game/profile/CoinsAndXp.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileKeys.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <limits>

using engine::PlayerPrefs;

// Numbers are appended with no separator, and a space appears only where the key's own text has
// one. The 13 in "PAINT 0 - SKIN 13" is therefore the text's own 1 followed by car 3, and the
// pairs (1, 12) and (11, 2) share one key.
TEST(ProfileKeys, ComposedKeysRunTogetherExactlyAsStored) {
    struct Case {
        std::string key, expected;
    } cases[] = {
        {ProfileKeys::PerCar(ProfileKeys::Paint, 12), "PAINT12"},
        {ProfileKeys::PerCar(ProfileKeys::CarStatus, 5), "CAR STATUS 5"},
        {ProfileKeys::PerCar(ProfileKeys::PaintOrSkin, 3), "PAINT 0 - SKIN 13"},
        {ProfileKeys::PerCar(ProfileKeys::CarSpeedLevel, 0), "CAR SPEED LEVEL0"},
        {ProfileKeys::Owned(ProfileKeys::BuyedPaint, 1, 12), "BUYED PAINT112"},
        {ProfileKeys::Owned(ProfileKeys::BuyedPaint, 11, 2), "BUYED PAINT112"},
        {ProfileKeys::MissionWon(17), "17"},
        {ProfileKeys::DialogueComplete(3), "DIALOGUE IS COMPLETE3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(Profile, FirstRunSeedingWritesTheStartingProfileButNotFirstOpen) {
    TestProfile profile;
    SeedFirstRunProfile();
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"TOTAL COIN", 4400}, {"QUALITY", 1}, {"CONTROL", 0},  {"PAINT0", 8},    {"WHEEL0", 28},
                 {"SPOILER0", 15},     {"SPOILER1", 15}, {"SMOKE14", 9}, {"CAMBER22", 4}, {"NEON23", 7},
                 {"SMOKE38", 9},       {"WHEEL PAINT33", 10}, {"WHEEL36", 53}};
    for (const auto& c : cases) EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.value) << c.key;
    EXPECT_EQ(PlayerPrefs::GetString("PLATE"), "UNBOUND");
    EXPECT_FALSE(PlayerPrefs::HasKey("FIRST OPEN 1"));
    // Dashes in the table are not written.
    for (const char* absent : {"SPOILER2", "PAINT22", "WHEEL37", "CAMBER0", "NEON38", "WINDOW22"})
        EXPECT_FALSE(PlayerPrefs::HasKey(absent)) << absent;
}

// Seeding overwrites the keys it has values for, so coins go from 100 back to 4400 and PAINT0 from
// 3 to 8. The speed level is not among them and keeps its 2 through both the reopening and the
// second seeding.
TEST(Profile, SeedingAgainReplacesCoinsAndLeavesOtherKeys) {
    TestProfile profile;
    SeedFirstRunProfile();
    PlayerPrefs::SetInt("TOTAL COIN", 100);
    PlayerPrefs::SetInt("PAINT0", 3);
    PlayerPrefs::SetInt("CAR SPEED LEVEL0", 2);
    profile.Reopen();
    SeedFirstRunProfile();
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), 4400);
    EXPECT_EQ(PlayerPrefs::GetInt("PAINT0"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("CAR SPEED LEVEL0"), 2);
}

// The values follow 1250 * (level + 1)^2, with levels counted from 0: level 2 gives 1250 * 9 =
// 11250.
TEST(Profile, LevelCurve) {
    const float expected[] = {1250, 5000, 11250, 20000, 31250};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(LevelUpXp(level), expected[level]) << level;
}

TEST(Profile, CoinAndExperienceSumsStopAtTheTypesLimits) {
    TestProfile profile;
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Sums past either end of int stick at that end: 2147483646 + 39 gives kMax. kMax + kMin is
    // -1, which fits, so it must come out unclamped.
    struct Case {
        int balance, amount, expected;
    } coins[] = {{4400, 83, 4483},         {2147483646, 39, kMax}, {kMax, kMax, kMax}, {-40, 15, -25},
                 {kMin + 5, -10, kMin},    {kMin, kMin, kMin},     {kMax, kMin, -1}};
    for (const Case& c : coins) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.amount);
        PlayerPrefs::SetInt("TOTAL COIN", c.balance);
        EXPECT_EQ(AddToTotalCoin(c.amount), c.expected);
        // The stored balance has to be capped too, not just the returned one.
        EXPECT_EQ(PlayerPrefs::GetInt("TOTAL COIN"), c.expected);
    }
    constexpr float kLargest = std::numeric_limits<float>::max();
    struct XpCase {
        // Doubling the largest float would give infinity; the sum has to stay finite at either
        // end.
        float total, amount, expected;
    } xp[] = {{50.0f, 83.0f, 133.0f}, {kLargest, kLargest, kLargest}, {-kLargest, -kLargest, -kLargest}};
    for (const XpCase& c : xp) {
        SCOPED_TRACE(testing::Message() << c.total << " + " << c.amount);
        PlayerPrefs::SetFloat("XP", c.total);
        EXPECT_EQ(AddToXp(c.amount), c.expected);
        EXPECT_EQ(PlayerPrefs::GetFloat("XP"), c.expected);
    }
}
