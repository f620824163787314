// The police preview, the shop and the not-enough-coins panel.
#include "GarageTest.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/OrbitCamera.h"
#include "game/ads/AdSupport.h"

#include <algorithm>
#include <set>

using PoliceAndShop = GarageTest;

TEST_F(PoliceAndShop, ThePolicePreviewPicksAPoliceCarNeverTheLimousine) {
    SetInt("FIRST OPEN 1", 1);
    // The player's own car has this key to itself, while the preview writes "SELECTED CAR". 4 lies
    // outside 33 to 35, so the return to it cannot be mistaken for a police car.
    SetInt("REAL SELECTED CAR", 4);
    Open();
    std::set<int> picked;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // A fixed seed before each draw makes the picks the same in every run.
        engine::Random::InitState(seed);
        Garage().PoliceModeOn();
        int code = Garage().SelectedCarCode;
        picked.insert(code);
        EXPECT_TRUE(Garage().isPoliceModeOn);
        EXPECT_EQ(Int("SELECTED CAR"), code);
        EXPECT_EQ(Car().SelectedCarNo, code);
    }
    // Equality works both ways: a car outside the three fails, and so does one of the three that
    // none of the 60 seeds picks.
    EXPECT_EQ(picked, (std::set<int>{33, 34, 35}));

    // Off again: the player's own car, even when a mission left another in "SELECTED CAR".
    SetInt("SELECTED CAR", 37);
    // "SELECTED CAR" holds 37 at this point, so only a return that reads "REAL SELECTED CAR" ends
    // on 4.
    ASSERT_TRUE(game.Press("PoliceModeOffButton"));
    EXPECT_FALSE(Garage().isPoliceModeOn);
    EXPECT_EQ(Garage().SelectedCarCode, 4);
    EXPECT_EQ(Int("SELECTED CAR"), 4);
    EXPECT_EQ(Car().SelectedCarNo, 4);
    ASSERT_TRUE(game.Press("PoliceModeOnButton"));
    // No seed is set just before this draw, so only the range of the code can be expected.
    EXPECT_GE(Garage().SelectedCarCode, 33);
    EXPECT_LE(Garage().SelectedCarCode, 35);
}

TEST_F(PoliceAndShop, TheShopOpensFromAnyScreenAndReturnsToTheMainMenu) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("WheelHubButton"));
    ASSERT_TRUE(game.Press("ShopButtonMenu"));
    EXPECT_TRUE(game.IsShown("ShopPanel"));
    for (const char* hidden : {"WheelPanel", "UpgradePanel", "MainMenuPanel", "GaragePanel"})
        EXPECT_FALSE(game.IsShown(hidden)) << hidden;
    game.StepSeconds(0.2f);
    EXPECT_TRUE(Garage().GarageOrbitCamera->Enabled()) << "the shop looks from the main menu's viewpoint";
    // Changed behind the screen's back: the text becomes 777 only if going back reads the coins
    // again.
    SetInt("TOTAL COIN", 777);
    ASSERT_TRUE(game.Press("ShopBackButton"));
    EXPECT_TRUE(game.IsShown("MainMenuPanel"));
    EXPECT_EQ(Text("CoinText"), "777") << "the coins are shown afresh";

    // A reward that was paid closes the not-enough-coins panel.
    game.Find("NotEnoughCoinPanel")->SetActive(true);
    Garage().FreeCoinRewardedComplete();
    EXPECT_FALSE(game.IsShown("NotEnoughCoinPanel"));
}

TEST_F(PoliceAndShop, TheFreeCoinLogLinesReachTheDefaultLog) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    engine::GameObject::Create("AdSupport")->AddComponent<AdSupport>();
    engine::ScopedLogCapture log;
    Garage().FreeCoinButton();
    Garage().FreeCoinRewardedComplete();
    for (const char* line : {"SHOW REWARDED ADS  !!!", "REWARDED COMPLETE  !!!"}) {
        auto& entries = log.Sink().Entries();
        // The whole line must match, down to the two spaces before the marks. The iterator is
        // checked against the end before its level is read.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.line == line; });
        ASSERT_NE(it, entries.end()) << line;
        EXPECT_GE(it->level, engine::LogLevel::Info) << line << " is below what the game's log shows";
    }
}

TEST_F(PoliceAndShop, LeavingTheShopPutsBackTheStoredCarAndLook) {
    // Opened over a browsed car, or over a colour being tried, the shop must not let them drive off.
    SetInt("FIRST OPEN 1", 1);
    // Colour 2 is the stored one of car 0. It differs from colour 5, tried further down, so the
    // two outcomes can be told apart.
    SetInt("PAINT0", 2);
    Open();
    ASSERT_TRUE(game.Press("GarageMenuButton"));
    // Browsing moves the garage off car 0 without choosing the new car, and leaving the shop has
    // to undo that.
    ASSERT_TRUE(game.Press("CarRightButton"));
    ASSERT_TRUE(game.Press("ShopButtonMenu"));
    ASSERT_TRUE(game.Press("ShopBackButton"));
    EXPECT_EQ(Garage().SelectedCarCode, 0);
    EXPECT_EQ(Car().SelectedCarNo, 0);

    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("PaintHubButton"));
    ASSERT_TRUE(game.Press("PaintItem5"));
    ASSERT_TRUE(game.Press("ShopButtonMenu"));
    ASSERT_TRUE(game.Press("ShopBackButton"));
    // PaintItem5 was tapped but not bought, so PAINT0, still 2, decides the colour of the body.
    EXPECT_EQ(Car().BodyMaterial->Color(), Car().CarBodyColor[2]);
    EXPECT_EQ(Title(), "white " + Word("STORE"));
}

TEST_F(PoliceAndShop, TheButtonOfTheCarShownIsMarked) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    // The "on" mark comes first, the "off" mark second. Comparing them as a pair also fails when
    // both are lit or neither is.
    auto marked = [&] {
        return std::pair{Garage().PoliceModeOnMark->ActiveInHierarchy(), Garage().PoliceModeOffMark->ActiveInHierarchy()};
    };
    ASSERT_TRUE(Garage().PoliceModeOnMark && Garage().PoliceModeOffMark);
    EXPECT_EQ(marked(), std::pair(false, true)) << "the garage opens on the player's own car";
    ASSERT_TRUE(game.Press("PoliceModeOnButton"));
    EXPECT_EQ(marked(), std::pair(true, false));
    ASSERT_TRUE(game.Press("PoliceModeOffButton"));
    EXPECT_EQ(marked(), std::pair(false, true));
}
