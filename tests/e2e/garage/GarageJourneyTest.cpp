// A new player's first visit to the garage, played on the real scenes, then a restart.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/GarageController.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

int Int(const char* key) { return engine::PlayerPrefs::GetInt(key); }

// The label must exist in the loaded scene, since the result of Find is dereferenced directly.
std::string Text(SceneHarness& game, const char* label) { return game.Find<engine::Label>(label)->text; }

// From the start: the splash, two seconds later the city, then the garage through the HUD's
// garage button.
void Boot(SceneHarness& game) {
    // The ASSERT macros need a function returning void, and a failure in one leaves only Boot, not
    // the test that called it.
    game.Load(0);
    ASSERT_TRUE(game.IsShown("Spinner")) << "the splash shows its loading indicator";
    // 1.9 s is still the splash and 2.1 s is already the city, so the two waits bracket the
    // two-second switch.
    game.StepSeconds(1.9f);
    ASSERT_EQ(game.Scene(), 0);
    game.StepSeconds(0.2f);
    ASSERT_EQ(game.Scene(), 1);
    game.Step();
    ASSERT_TRUE(GameUiController::instance);
    ASSERT_FALSE(GameUiController::instance->IsPlayerInGarage) << "the game opens in the city";
    ASSERT_TRUE(game.Press("BackToGarageButton"));
    ASSERT_TRUE(GarageController::instance);
    ASSERT_TRUE(game.IsShown("MainMenuPanel"));
}

} // namespace

// Spends 4,300 of the 4,400 starting coins through the real buttons, then starts a second game on
// the same store and checks the purchases in the saved values, the built car and the panels.
TEST(GarageJourney, BuyUpgradeAndPaintACarThenFindItAllAfterARestart) {
    TestProfile profile;
    const int carPrice = 2000, upgrade = 750, paint = 800; // the catalogue's car 1 and prices
    {
        // The inner scope destroys the first game before the store is reopened, as the end of a
        // process would.
        SceneHarness game;
        Boot(game);
        EXPECT_EQ(Text(game, "CoinText"), "4,400");

        ASSERT_TRUE(game.Press("GarageMenuButton"));
        ASSERT_TRUE(game.Press("CarRightButton"));
        ASSERT_EQ(GarageController::instance->SelectedCarCode, 1);
        ASSERT_EQ(GarageController::instance->SelectedCarPrice, carPrice);
        ASSERT_TRUE(game.Press("GarageBuyButton"));
        // 4,400 less the car's 2,000.
        EXPECT_EQ(Text(game, "CoinText"), "2,400");
        // The presentation, then the first drive.
        game.StepSeconds(6.2f);
        // No button was pressed after the purchase: the presentation leaves the garage by itself
        // within the 6.2 s.
        EXPECT_FALSE(GameUiController::instance->IsPlayerInGarage);
        ASSERT_TRUE(game.Press("BackToGarageButton"));
        EXPECT_TRUE(GameUiController::instance->IsPlayerInGarage);

        ASSERT_TRUE(game.Press("ModifyMenuButton"));
        ASSERT_TRUE(game.Press("TuningHubButton"));
        // Two presses buy two levels at 750 each, taking 2,400 down to 900.
        ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
        ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
        EXPECT_TRUE(game.IsShown("TuningUpgradeAnimation"));
        // Each panel is left by its own back button, as the next hub button belongs to the panel
        // behind it.
        ASSERT_TRUE(game.Press("TuningBackButton"));
        ASSERT_TRUE(game.Press("PaintHubButton"));
        ASSERT_TRUE(game.Press("PaintItem3"));
        ASSERT_TRUE(game.Press("PaintBuyButton"));
        ASSERT_TRUE(game.Press("PaintBackButton"));
        ASSERT_TRUE(game.Press("ModifyBackButton"));
        // 900 less 800 for the paint. The exact balance shows that each purchase was charged once.
        EXPECT_EQ(Text(game, "CoinText"), "100");
    }

    // The process ends; the next one opens the same store.
    profile.Reopen();
    // The profile outlives both games, which is what lets this one find the first one's values.
    SceneHarness game;
    Boot(game);
    // 4400 - 2000 - 1500 - 800 = 100. Granting the starting coins again on this launch would
    // change the total.
    EXPECT_EQ(Int("TOTAL COIN"), 4400 - carPrice - 2 * upgrade - paint) << "no second seeding";
    EXPECT_EQ(Text(game, "CoinText"), "100");
    EXPECT_EQ(Int("CAR STATUS 1"), 1);
    EXPECT_EQ(Int("REAL SELECTED CAR"), 1);
    EXPECT_EQ(GarageController::instance->SelectedCarCode, 1);
    CarAndUpgrades& car = *CarAndUpgrades::instance;
    // The saved selection and the car actually built are held by different objects, so both are
    // checked.
    EXPECT_EQ(car.SelectedCarNo, 1) << "the bought car is the one built";
    // Index 3 is the colour bought through PaintItem3.
    EXPECT_EQ(car.BodyMaterial->Color(), car.CarBodyColor[3]) << "in its new paint";

    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("TuningHubButton"));
    // The two upgrades bought before the restart read back as level 2, so the level 2 mark is lit
    // and the level 3 mark is not.
    EXPECT_EQ(Int("CAR SPEED LEVEL1"), 2);
    EXPECT_TRUE(game.IsShown("SpeedLevel2"));
    EXPECT_FALSE(game.IsShown("SpeedLevel3"));
    ASSERT_TRUE(game.Press("TuningBackButton"));
    ASSERT_TRUE(game.Press("PaintHubButton"));
    // Only the horizontal position is compared, which is enough to tell items in a row apart.
    EXPECT_FLOAT_EQ(game.Find("PaintTik")->transform().Position().x, game.Find("PaintItem3")->transform().Position().x)
        << "the tick sits on the bought colour";
    // Before the restart the same press led to the buy button; now that the colour is owned it
    // must not.
    ASSERT_TRUE(game.Press("PaintItem3"));
    EXPECT_FALSE(game.IsShown("PaintBuyButton")) << "owned: no second purchase";
}
