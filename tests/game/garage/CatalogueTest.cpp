// The car browser: seeding at start-up, browsing, prices, buying and using, the presentation.
#include "GarageTest.h"

#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "game/ui/GameUiController.h"

#include <limits>

using Catalogue = GarageTest;

TEST_F(Catalogue, ANewProfileIsSeededAtEveryStartUntilTheFirstCarIsChosen) {
    Open();
    EXPECT_EQ(Int("TOTAL COIN"), 4400);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLATE"), "UNBOUND");
    EXPECT_EQ(Int("WHEEL0"), 28);
    // Seeding does not set this key itself, which is why the next start seeds again.
    EXPECT_FALSE(Has("FIRST OPEN 1"));
    EXPECT_EQ(Text("CoinText"), "4,400");

    // Coins spent before the first car is chosen come back at the next start.
    SetInt("TOTAL COIN", 120);
    // Any value other than the seeded 8 will do; it shows that the paint is overwritten along with
    // the coins.
    SetInt("PAINT0", 3);
    // Loading the scene is enough to seed, without entering the garage, so this reads the profile
    // straight after start-up.
    game.Load(1);
    EXPECT_EQ(Int("TOTAL COIN"), 4400);
    EXPECT_EQ(Int("PAINT0"), 8);

    // Once the first car is chosen, nothing is seeded again.
    SetInt("FIRST OPEN 1", 1);
    SetInt("TOTAL COIN", 120);
    SetInt("PAINT0", 3);
    game.Load(1);
    EXPECT_EQ(Int("TOTAL COIN"), 120);
    EXPECT_EQ(Int("PAINT0"), 3);
    EXPECT_EQ(Text("CoinText"), "120");
}

TEST_F(Catalogue, BrowsingWrapsAroundAndLeavingRestoresTheStoredCar) {
    Open();
    const int last = static_cast<int>(Garage().CarName.size()) - 1;
    // The catalogue has 39 cars, codes 0 to 38. The wrap checks below start from code 0, so one
    // step left must land on 38 and one step right from there on 0.
    ASSERT_EQ(last, 38);
    ASSERT_TRUE(game.Press("GarageMenuButton"));
    EXPECT_TRUE(game.IsShown("GaragePanel"));
    EXPECT_FALSE(game.IsShown("MainMenuPanel"));
    ASSERT_TRUE(game.Press("CarLeftButton"));
    EXPECT_EQ(Garage().SelectedCarCode, last) << "left of the first car is the last";
    EXPECT_EQ(Car().SelectedCarNo, last) << "every browsed car is built";
    EXPECT_EQ(Text("GarageCarName"), Garage().CarName.back());
    EXPECT_TRUE(game.IsShown("GarageBuyButton"));
    EXPECT_FALSE(game.IsShown("GarageUseButton"));
    EXPECT_EQ(Title(), "white " + Word("STORE"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    EXPECT_EQ(Garage().SelectedCarCode, 0) << "right of the last car is the first";
    ASSERT_TRUE(game.Press("CarRightButton"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    EXPECT_EQ(Garage().SelectedCarCode, 2);
    // The browsed code lives only in the controller until a car is bought or used, which is what
    // lets the back button return to the stored one.
    EXPECT_EQ(Int("SELECTED CAR"), 0) << "browsing stores nothing";

    ASSERT_TRUE(game.Press("GarageBackButton"));
    EXPECT_EQ(Garage().SelectedCarCode, 0);
    EXPECT_EQ(Car().SelectedCarNo, 0) << "the stored car is built again";
    EXPECT_TRUE(game.IsShown("MainMenuPanel"));
}

TEST_F(Catalogue, PricesAndCoinsAreGroupedWithAtLeastTwoDigits) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    struct Case {
        int price;
        const char* shown;
    } prices[] = {{0, "00"}, {7, "07"}, {4400, "4,400"}, {150000, "150,000"}};
    for (const Case& c : prices) {
        // Car 0 is the selected car here, so its catalogue entry can be overwritten in place. The
        // label and SelectedCarPrice change only once GetCarStatsForGarage reads the entry again.
        Garage().CarPrice[0] = c.price;
        Garage().GetCarStatsForGarage();
        EXPECT_EQ(Text("CarPriceText"), c.shown);
        EXPECT_EQ(Garage().SelectedCarPrice, c.price);
    }
    struct Balance {
        int coins;
        // Padding to two digits applies to small values only: 5 becomes 05 and 0 becomes 00, while
        // -40 already has its two digits and just keeps its sign.
        const char* shown;
    } balances[] = {{5, "05"}, {0, "00"}, {1234567, "1,234,567"}, {-40, "-40"}};
    for (const Balance& b : balances) {
        SetInt("TOTAL COIN", b.coins);
        Garage().CoinControl();
        EXPECT_EQ(Text("CoinText"), b.shown);
    }
    SetInt("TOTAL COIN", 100);
    // 100 - 250 = -150. CoinAdd also refreshes the label, since CoinControl is not called again
    // before the text is read.
    Garage().CoinAdd(-250); // a negative credit takes coins: no limit, no sign test
    EXPECT_EQ(Int("TOTAL COIN"), -150);
    EXPECT_EQ(Text("CoinText"), "-150");
}

TEST_F(Catalogue, BuyingNeedsThePriceExactlyAndOwnsTheCarUnderTheSpacedKey) {
    Open();
    ASSERT_TRUE(game.Press("GarageMenuButton"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    const int price = Garage().CarPrice[1];
    // One coin short is the closest refusal. It must leave the coins, the ownership key and the
    // stored car as they were.
    SetInt("TOTAL COIN", price - 1);
    ASSERT_TRUE(game.Press("GarageBuyButton"));
    EXPECT_TRUE(game.IsShown("NotEnoughCoinPanel"));
    EXPECT_EQ(Int("TOTAL COIN"), price - 1);
    EXPECT_FALSE(Has("CAR STATUS 1"));
    EXPECT_EQ(Int("SELECTED CAR"), 0);
    ASSERT_TRUE(game.Press("NoCoinCloseButton"));
    EXPECT_FALSE(game.IsShown("NotEnoughCoinPanel"));

    // Exactly the price is enough: the comparison lets equality through and the balance ends at 0,
    // shown as 00.
    SetInt("TOTAL COIN", price);
    ASSERT_TRUE(game.Press("GarageBuyButton"));
    EXPECT_EQ(Int("TOTAL COIN"), 0);
    EXPECT_EQ(Int("CAR STATUS 1"), 1);
    EXPECT_FALSE(Has("CAR STATUS1")) << "the key keeps its space";
    EXPECT_EQ(Int("SELECTED CAR"), 1);
    // Buying also selects the car, and both keys are written. REAL SELECTED CAR is the one the
    // next start takes its car from.
    EXPECT_EQ(Int("REAL SELECTED CAR"), 1);
    EXPECT_EQ(Text("CoinText"), "00");
    EXPECT_FALSE(game.IsShown("GarageBuyButton"));
    EXPECT_TRUE(game.IsShown("GarageUseButton"));
    EXPECT_EQ(Title(), "green " + Word("BUYED"));
    // The presentation: its camera instead of the menu camera, the smoke, no main menu.
    EXPECT_TRUE(game.IsShown("NewCarCamera"));
    EXPECT_FALSE(game.IsShown("MenuCamera"));
    EXPECT_FALSE(game.IsShown("ShopButtonMenu"));
    EXPECT_TRUE(game.IsShown("SmokeEffectForGarageLeft"));

    // Six seconds later it ends; on a new profile that completes the first-car flow and drives off.
    game.StepSeconds(5.9f);
    EXPECT_FALSE(Has("FIRST OPEN 1"));
    game.StepSeconds(0.2f);
    EXPECT_EQ(Int("FIRST OPEN 1"), 1);
    EXPECT_FALSE(game.IsShown("NewCarCamera"));
    EXPECT_FALSE(game.IsShown("SmokeEffectForGarageLeft"));
    EXPECT_FALSE(game.IsShown("GaragePanel"));
    EXPECT_FALSE(GameUiController::instance->IsPlayerInGarage);
    EXPECT_EQ(GameUiController::instance->GarageCanvas->alpha, 0.0f);
    EXPECT_TRUE(GameUiController::instance->GameCamera->ActiveInHierarchy());
    const engine::Vec3 at = game.Find("PlayerCar")->transform().Position();
    // The starting value is far above the limit, so the check also fails if there is no spawn
    // point at all.
    float nearest = 1e9f;
    // Which spawn point is used is left open: the smallest distance to any of them counts.
    for (engine::Transform* spawn : game.Find("Player Spawn Points")->transform().Children())
        nearest = std::min(nearest, glm::distance(at, spawn->Position()));
    EXPECT_LT(nearest, 1.5f) << "out in the city, at one of its spawn points";
}

TEST_F(Catalogue, TheFreeFirstCarCostsNothingForGood) {
    game.Load(1);
    ASSERT_FALSE(Has("FIRST OPEN 1")) << "a new profile";
    // The price is pinned because the coin checks rest on it: a charge would leave 4400 - 2000 =
    // 2400.
    ASSERT_EQ(Garage().CarPrice[1], 2000);
    // The introduction on the phone offers two cars; the second is the catalogue's next car.
    game.StepSeconds(7.5f);
    ASSERT_TRUE(game.Press("FirstCar1"));
    EXPECT_TRUE(GameUiController::instance->IsPlayerInGarage);
    EXPECT_EQ(Int("TOTAL COIN"), 4400);
    // The presentation ends the first run; from then on nothing is seeded again, so a charge
    // would show at the next start.
    game.StepSeconds(6.2f);
    EXPECT_TRUE(Has("FIRST OPEN 1"));
    EXPECT_FALSE(GameUiController::instance->IsPlayerInGarage) << "off to the city";
    // This start no longer seeds, so 4400 here is the balance really stored and not a fresh one
    // that would hide a charge.
    game.Load(1);
    EXPECT_EQ(Int("TOTAL COIN"), 4400);
    EXPECT_EQ(Int("CAR STATUS 1"), 1);
    EXPECT_EQ(Int("REAL SELECTED CAR"), 1);
    EXPECT_EQ(Garage().SelectedCarCode, 1);
}

TEST_F(Catalogue, UsingAnOwnedCarStoresIt) {
    // Written before Open, so that start-up finds a profile past its first car and does not seed
    // it.
    SetInt("FIRST OPEN 1", 1);
    SetInt("CAR STATUS 3", 1);
    Open();
    ASSERT_TRUE(game.Press("GarageMenuButton"));
    // Browsing starts from car 0, so three steps right reach car 3, the owned one.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Press("CarRightButton"));
    EXPECT_TRUE(game.IsShown("GarageUseButton"));
    EXPECT_FALSE(game.IsShown("GarageBuyButton"));
    EXPECT_EQ(Title(), "green " + Word("BUYED"));
    ASSERT_TRUE(game.Press("GarageUseButton"));
    EXPECT_EQ(Int("SELECTED CAR"), 3);
    EXPECT_EQ(Int("REAL SELECTED CAR"), 3);
    // Using a car ends on the white store title, whereas merely browsing to an owned car shows the
    // green one.
    EXPECT_EQ(Title(), "white " + Word("STORE"));
}

TEST_F(Catalogue, StatBarsRiseFourHundredthsALevel) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    // Car 0 gets fixed base values, so the expected bars do not depend on the catalogue's own
    // numbers.
    Garage().CarSpeed[0] = 0.7f;
    Garage().CarBrake[0] = 0.5f;
    Garage().CarHandling[0] = 0.3f;
    struct Case {
        int level;
        float speed, brake, handling;
    } cases[] = {{0, 0.7f, 0.5f, 0.3f}, {2, 0.78f, 0.58f, 0.38f}, {4, 0.86f, 0.66f, 0.46f}};
    for (const Case& c : cases) {
        SetInt("CAR SPEED LEVEL0", c.level);
        SetInt("CAR BRAKE LEVEL0", c.level);
        SetInt("CAR HANDLING LEVEL0", c.level);
        Garage().GetCarStatsForGarage();
        EXPECT_FLOAT_EQ(Fill("GarageCarSpeed"), c.speed) << "level " << c.level;
        EXPECT_FLOAT_EQ(Fill("GarageCarBrake"), c.brake);
        EXPECT_FLOAT_EQ(Fill("GarageCarHanling"), c.handling);
    }
}

TEST_F(Catalogue, AStoredCarOutsideTheCatalogueFallsBackToCarZero) {
    SetInt("FIRST OPEN 1", 1);
    SetInt("CAR STATUS 0", 1);
    // Valid codes run from 0 to 38, so the two values lie above and below the range.
    for (int stored : {9999, -1}) { // edited saves
        SCOPED_TRACE(stored);
        SetInt("REAL SELECTED CAR", stored);
        // The scene is loaded anew for each stored value, so the fallback happens at start-up and
        // the second pass does not inherit the first one's open panel.
        Open();
        EXPECT_EQ(Garage().SelectedCarCode, 0);
        EXPECT_EQ(Int("SELECTED CAR"), 0);
        EXPECT_EQ(Car().SelectedCarNo, 0);
        EXPECT_TRUE(Car().CarBodyObj && Car().SelectedCarInfo) << "a body, not four wheels alone";
        ASSERT_TRUE(game.Press("GarageMenuButton"));
        EXPECT_EQ(Text("GarageCarName"), Garage().CarName[0]);
        EXPECT_TRUE(game.IsShown("GarageUseButton")) << "car 0 is owned";
        EXPECT_FALSE(game.IsShown("GarageBuyButton"));
        // Browsing has to go on from the corrected code: 0 + 1 = 1, not a step from the stored
        // value.
        ASSERT_TRUE(game.Press("CarRightButton"));
        EXPECT_EQ(Garage().SelectedCarCode, 1);
    }
}

TEST_F(Catalogue, TheLongestBalancesFitBesideTheShopButton) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    auto* label = game.Find<engine::Label>("CoinText");
    ASSERT_TRUE(label);
    const auto* rect = label->GetComponent<engine::RectTransform>();
    // The button's art: its touch area is larger and may reach under the text.
    engine::GameObject* shopButton = game.Find("ShopButtonMenu");
    ASSERT_TRUE(shopButton);
    const engine::Rect shop = shopButton->transform().Find("Art")->gameObject().GetComponent<engine::RectTransform>()->ScreenBounds();
    // With separators the minimum is the longest text, 14 characters: -2,147,483,648. It also has
    // no positive counterpart in int, so formatting cannot rely on negating it.
    for (int coins : {1234567890, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(coins);
        SetInt("TOTAL COIN", coins);
        Garage().CoinControl();
        // A frame runs with the new text before its bounds and its drawn font size are read.
        game.Step();
        EXPECT_LE(rect->ScreenBounds().max.x, shop.min.x) << "the text's place ends before the button's art";
        const int size = label->DrawnFontSize();
        // Measured at the size really drawn, which may differ from the label's nominal one. The
        // first check compares the text's box with the button, this one the text with its box.
        const float width = engine::TextMeasurer::Current().Measure(label->text, size, 0.0f, false, label->Language()).x;
        EXPECT_LE(width, rect->Size().x) << label->text << " drawn at size " << size;
    }
}
