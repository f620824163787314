// What a test's tap can reach: only the button a finger at its centre would reach on screen.
#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/GarageController.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Taps, ReachOnlyAShownButtonOnTopAndOnScreen) {
    TestProfile profile;
    engine::PlayerPrefs::SetInt("FIRST OPEN 1", 1);
    engine::PlayerPrefs::SetInt("TOTAL COIN", 10);
    SceneHarness game;
    game.Load(1);
    GameUiController::instance->OpenGarage();
    game.Step();
    // It starts true so that the first EXPECT_FALSE shows Press really returned false.
    bool pressed = true;
    // Press reports a refused tap as a non-fatal test failure. The macro absorbs it, and fails the
    // test unless exactly one is raised and its text contains these words.
    EXPECT_NONFATAL_FAILURE(pressed = game.Press("GarageBuyButton"), "the button 'GarageBuyButton' cannot be pressed now");
    EXPECT_FALSE(pressed) << "hidden with its panel";

    ASSERT_TRUE(game.Press("GarageMenuButton"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    ASSERT_TRUE(game.Press("GarageBuyButton"));
    ASSERT_TRUE(game.IsShown("NotEnoughCoinPanel"));
    // With 10 coins the purchase ended in the panel, whose backdrop now lies over the browser's
    // buttons.
    EXPECT_NONFATAL_FAILURE(pressed = game.Press("CarRightButton"), "hit 'Backdrop' instead");
    EXPECT_FALSE(pressed);
    // One press got through earlier and selected car 1; a leaked second one would have moved the
    // selection on.
    EXPECT_EQ(GarageController::instance->SelectedCarCode, 1) << "the tap stayed on the panel above";
    ASSERT_TRUE(game.Press("NoCoinCloseButton"));

    ASSERT_TRUE(game.Press("GarageBackButton"));
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("WheelHubButton"));
    EXPECT_NONFATAL_FAILURE(pressed = game.Press("WheelItem47"), "the button 'WheelItem47' is off-screen");
    EXPECT_FALSE(pressed);
    // The same button becomes pressable once scrolled into view, so only its position had stopped
    // the tap.
    ASSERT_TRUE(game.ScrollTo("WheelItem47"));
    EXPECT_TRUE(game.Press("WheelItem47"));
}
