// The cosmetic shop: select and buy rules per kind, free colours, the plate, the refresh.
#include "GarageTest.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/InputField.h"

// Drives the cosmetic shop through its buttons and compares three things: the stored keys, the
// look of the car and the state of the panels. OpenHub prepares a profile, loads the scene and
// stops at the modify hub, from which a test opens one kind's panel. Items written to the profile
// before OpenHub are already on the car when the hub appears. Tapping an item previews it, and
// buying stores it, while owned items and free colours are stored on the tap itself.
class Cosmetics : public GarageTest {
protected:
    // The garage on car `car`, owned and stored, coins to spend, the modify hub open.
    void OpenHub(int car = 0, int coins = 100000) {
        // Marks the first car as chosen, because otherwise the load inside Open would seed the
        // profile and overwrite the coins and paint set here.
        SetInt("FIRST OPEN 1", 1);
        // Start-up takes its car from this key, so writing SELECTED CAR alone would not be enough.
        SetInt("REAL SELECTED CAR", car);
        SetInt("CAR STATUS " + std::to_string(car), 1);
        SetInt("TOTAL COIN", coins);
        Open();
        ASSERT_TRUE(game.Press("ModifyMenuButton"));
    }
    // The tick is one object moved along the row, so comparing its x with a button's x tells which
    // item it marks.
    float TickX(const char* tick) { return game.Find(tick)->transform().Position().x; }
    float ButtonX(const std::string& item) { return game.Find(item)->transform().Position().x; }
};

TEST_F(Cosmetics, PaintPreviewsOnTapAndBuyingOwnsTheColourForThatCar) {
    // A colour other than the seeded 8, on a car other than 0, so neither default can make the
    // checks pass by chance.
    SetInt("PAINT7", 10);
    OpenHub(7);
    ASSERT_TRUE(game.Press("PaintHubButton"));
    EXPECT_TRUE(game.IsShown("PaintPanel"));
    EXPECT_FALSE(game.IsShown("PaintBuyButton"));
    EXPECT_EQ(Title(), "white " + Word("PAINT"));
    EXPECT_FLOAT_EQ(TickX("PaintTik"), ButtonX("PaintItem" + std::to_string(Int("PAINT7"))));
    EXPECT_FLOAT_EQ(game.Find("PaintTik")->transform().Position().y, 80.0f);

    ASSERT_TRUE(game.Press("PaintItem3"));
    EXPECT_EQ(Car().BodyMaterial->Color(), Car().CarBodyColor[3]) << "previewed at once";
    EXPECT_TRUE(game.IsShown("PaintBuyButton"));
    EXPECT_FLOAT_EQ(game.Find("PaintBuyButton")->transform().Position().x, ButtonX("PaintItem3"));
    EXPECT_EQ(Int("PAINT7"), 10) << "not equipped before it is bought";
    const int price = Garage().PaintPrice;
    ASSERT_TRUE(game.Press("PaintBuyButton"));
    EXPECT_EQ(Int("PAINT7"), 3);
    // The key is "PAINT 0 - SKIN 1" followed by the car number, here 7. Its value is 0 while paint
    // covers the body and 1 while a skin does.
    EXPECT_EQ(Int("PAINT 0 - SKIN 17"), 0);
    // The car number comes first and the item number follows directly: car 7, colour 3.
    EXPECT_EQ(Int("BUYED PAINT73"), 1);
    EXPECT_EQ(Int("TOTAL COIN"), 100000 - price);
    EXPECT_FALSE(game.IsShown("PaintBuyButton"));
    EXPECT_FLOAT_EQ(TickX("PaintTik"), ButtonX("PaintItem3"));
    EXPECT_EQ(Title(), "green " + Word("PAINTED"));

    // Back at the hub the stored look returns over any preview.
    ASSERT_TRUE(game.Press("PaintItem5"));
    ASSERT_TRUE(game.Press("PaintBackButton"));
    EXPECT_EQ(Car().BodyMaterial->Color(), Car().CarBodyColor[3]);
    EXPECT_EQ(Title(), "white " + Word("MODIFY"));
}

TEST_F(Cosmetics, TheEquippedColourUnderASkinTakesTheCoverBackForFree) {
    SetInt("PAINT 0 - SKIN 10", 1);
    SetInt("SKIN0", 2);
    // With no coins at all, any charge in this test would be refused and would open the panel for
    // missing coins.
    OpenHub(0, 0);
    EXPECT_EQ(Car().BodyMaterial->Color(), Car().CarBodyColor[8]) << "a skin lies on palette entry 8";
    EXPECT_TRUE(Car().BodyMaterial->GetTexture("_MainTex")) << "the refresh applies the skin, not the paint";
    EXPECT_EQ(Garage().SelectedSkinIndex, 2);
    ASSERT_TRUE(game.Press("PaintHubButton"));
    // The number is read from the profile, so the tap hits the equipped colour whatever it is.
    // Only that one is sure to switch the cover back without a purchase.
    ASSERT_TRUE(game.Press("PaintItem" + std::to_string(Int("PAINT0"))));
    EXPECT_EQ(Int("PAINT 0 - SKIN 10"), 0);
    EXPECT_FALSE(game.IsShown("PaintBuyButton"));
    EXPECT_FALSE(Car().BodyMaterial->GetTexture("_MainTex"));
    EXPECT_FALSE(game.IsShown("NotEnoughCoinPanel"));

    // And the equipped skin takes it back the same way.
    ASSERT_TRUE(game.Press("PaintBackButton"));
    ASSERT_TRUE(game.Press("SkinHubButton"));
    ASSERT_TRUE(game.Press("SkinItem2"));
    EXPECT_EQ(Int("PAINT 0 - SKIN 10"), 1);
    EXPECT_FALSE(game.IsShown("SkinBuyButton"));
}

TEST_F(Cosmetics, TheOwnershipKeyIsAmbiguousAsStored) {
    // Colour 2 bought for car 11 writes "BUYED PAINT112": colour 12 of car 1 reads it too.
    OpenHub(11);
    Garage().ColorSelect(2);
    // The controller is called directly here; ColorSelect makes the choice that the purchase then
    // takes, so it must come first.
    Garage().BuyPaintButton();
    EXPECT_EQ(Int("BUYED PAINT112"), 1);
    SetInt("REAL SELECTED CAR", 1);
    SetInt("CAR STATUS 1", 1);
    game.Load(1);
    ASSERT_EQ(Garage().SelectedCarCode, 1);
    // Read after the load, so the comparison below covers the colour choice alone.
    const int coins = Int("TOTAL COIN");
    // The ownership key already reads 1 for this pair, so selecting equips the colour at once and
    // no purchase follows.
    Garage().ColorSelect(12);
    EXPECT_EQ(Int("PAINT1"), 12) << "equipped without paying";
    EXPECT_EQ(Int("TOTAL COIN"), coins);
}

TEST_F(Cosmetics, WheelsCostFortyFiveHundredAndPremiumOnesFifteenThousand) {
    // Exactly the price of one premium wheel, so the purchase below must end at 0 and the free
    // colours after it are tested with an empty purse.
    OpenHub(0, 15000);
    ASSERT_TRUE(game.Press("WheelHubButton"));
    ASSERT_TRUE(game.Press("WheelItem10"));
    EXPECT_EQ(Garage().WheelPrice, 4500);
    // Wheel prices are written with a point, unlike the coin label, which groups with commas.
    EXPECT_EQ(Text("WheelPriceText"), "4.500");
    EXPECT_TRUE(game.IsShown("WheelPaintButtonPanel"));
    EXPECT_EQ(Title(), "white " + Word("WHEEL"));

    // A wheel button's place among its siblings is also its item number, so the premium wheel is
    // found without fixing its number here.
    const int premium = Garage().SpecialWheelButtons.front()->transform().GetSiblingIndex();
    // The item may lie outside the visible part of the list, so it is scrolled into view before
    // the press.
    ASSERT_TRUE(game.ScrollTo("WheelItem" + std::to_string(premium)));
    ASSERT_TRUE(game.Press("WheelItem" + std::to_string(premium)));
    EXPECT_EQ(Garage().WheelPrice, 15000);
    EXPECT_EQ(Text("WheelPriceText"), "15.000");
    EXPECT_FALSE(game.IsShown("WheelPaintButtonPanel")) << "premium wheels keep their own colour";
    ASSERT_TRUE(game.Press("WheelBuyButton"));
    EXPECT_EQ(Int("TOTAL COIN"), 0);
    EXPECT_EQ(Int("WHEEL0"), premium);
    EXPECT_EQ(Int("BUYED WHEEL0" + std::to_string(premium)), 1);
    EXPECT_EQ(Title(), "white " + Word("BUYED")) << "the wheel's purchase title is the white one";

    // Wheel colours are free and stored on every tap.
    ASSERT_TRUE(game.ScrollTo("WheelItem10"));
    ASSERT_TRUE(game.Press("WheelItem10"));
    ASSERT_TRUE(game.Press("WheelPaint4"));
    EXPECT_EQ(Int("WHEEL PAINT0"), 4);
    EXPECT_EQ(Car().WheelPaintMaterial->Color(), Car().CarBodyColor[4]);
    EXPECT_EQ(Int("TOTAL COIN"), 0);
}

TEST_F(Cosmetics, SpoilerZeroIsTheEmptyChoiceAndHasItsOwnPrice) {
    SetInt("SPOILER0", 3);
    OpenHub(0);
    ASSERT_TRUE(game.Press("SpoilerHubButton"));
    EXPECT_TRUE(game.IsShown("SpoilerTik"));
    EXPECT_FLOAT_EQ(TickX("SpoilerTik"), ButtonX("SpoilerItem3"));
    // Item 0 follows the same rules as a real spoiler: the tap only previews it, and the stored 3
    // stays until it is bought.
    ASSERT_TRUE(game.Press("SpoilerItem0"));
    EXPECT_FALSE(Car().OpenedaSpoilerObject) << "no spoiler is built";
    EXPECT_TRUE(game.IsShown("SpoilerBuyButton")) << "the empty choice is not owned either";
    EXPECT_EQ(Int("SPOILER0"), 3);
    ASSERT_TRUE(game.Press("SpoilerBuyButton"));
    EXPECT_EQ(Int("SPOILER0"), 0);
    // Car 0 followed by item 0, so the empty choice gets an ownership key of its own.
    EXPECT_EQ(Int("BUYED SPOILER00"), 1);

    // With no spoiler equipped the panel opens without a tick.
    ASSERT_TRUE(game.Press("SpoilerBackButton"));
    ASSERT_TRUE(game.Press("SpoilerHubButton"));
    EXPECT_FALSE(game.IsShown("SpoilerTik"));
    // A spoiler colour is free; the last spoiler on the list is model 14.
    ASSERT_TRUE(game.ScrollTo("SpoilerPaint6"));
    ASSERT_TRUE(game.Press("SpoilerPaint6"));
    EXPECT_EQ(Int("SPOILER PAINT0"), 6);
    // Item 0 is the empty choice, so item n shows model n - 1: item 15 gives model 14.
    ASSERT_TRUE(game.ScrollTo("SpoilerItem15"));
    ASSERT_TRUE(game.Press("SpoilerItem15"));
    ASSERT_TRUE(Car().OpenedaSpoilerObject);
}

TEST_F(Cosmetics, TheSpoilerTickComesUpAtTheItemEquippedOnAnEmptyCar) {
    // The tick is hidden while no spoiler is equipped; equipping one shows it at that item,
    // whether the item was bought before or is bought now.
    struct Case {
        const char* how;
        int item;
        bool owned;
    } cases[] = {{"owned before", 5, true}, {"bought now", 7, false}};
    SetInt("SPOILER0", 0);
    // Car 0, item 5. Item 7 has no such key, so the second case has to go through the buy button.
    SetInt("BUYED SPOILER05", 1);
    OpenHub(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Reset on every pass: the first one equips item 5, and with that still stored the panel
        // would open with its tick showing.
        SetInt("SPOILER0", 0);
        ASSERT_TRUE(game.Press("SpoilerHubButton"));
        ASSERT_FALSE(game.IsShown("SpoilerTik"));
        const std::string item = "SpoilerItem" + std::to_string(c.item);
        // For the owned item this tap already equips; for the other it only previews and brings up
        // the buy button.
        ASSERT_TRUE(game.Press(item));
        if (!c.owned) {
            ASSERT_TRUE(game.Press("SpoilerBuyButton"));
        }
        EXPECT_EQ(Int("SPOILER0"), c.item);
        EXPECT_TRUE(game.IsShown("SpoilerTik"));
        EXPECT_FLOAT_EQ(TickX("SpoilerTik"), ButtonX(item));
        // Back to the hub, where the next pass needs the spoiler entry again.
        ASSERT_TRUE(game.Press("SpoilerBackButton"));
    }
}

TEST_F(Cosmetics, FixedLookCarsOpenOnlySmokeAndPlate) {
    OpenHub(22);
    // The rest depends on car 22 having a fixed look, so the test stops here if the catalogue says
    // otherwise.
    ASSERT_TRUE(Car().SelectedCarInfo->isSpecialCar);
    for (const char* entry : {"PaintHubButton", "SkinHubButton", "WheelHubButton", "CamberHubButton",
                              "SpoilerHubButton", "NeonHubButton", "WindowHubButton"}) {
        // The buttons can still be pressed on such a car. What shows the refusal is that the hub
        // stays open afterwards.
        ASSERT_TRUE(game.Press(entry));
        EXPECT_TRUE(game.IsShown("UpgradePanel")) << entry << " opens nothing";
    }
    ASSERT_TRUE(game.Press("SmokeHubButton"));
    EXPECT_TRUE(game.IsShown("SmokePanel"));
    EXPECT_TRUE(game.IsShown("SmokeEffectForGarageRight"));
    EXPECT_EQ(game.Find("SmokeEffectForGarageRight")->transform().EulerAngles().y, 90.0f);
    ASSERT_TRUE(game.Press("SmokeBackButton"));
    // The garage smoke belongs to the open panel, so leaving the panel has to switch it off.
    EXPECT_FALSE(game.IsShown("SmokeEffectForGarageRight"));
    ASSERT_TRUE(game.Press("PlateHubButton"));
    EXPECT_TRUE(game.IsShown("PlatePanel"));
    EXPECT_EQ(Title(), "white " + Word("PLATE"));
}

TEST_F(Cosmetics, ThePlateIsOneTextForAllCars) {
    // The key carries no car number, unlike the other cosmetic keys, which is how one text serves
    // the whole catalogue.
    engine::PlayerPrefs::SetString("PLATE", "UNBOUND");
    OpenHub(0);
    EXPECT_EQ(Car().PlateText->text, "UNBOUND");
    ASSERT_TRUE(game.Press("PlateHubButton"));
    game.Type("PlateInput", "CD 2026");
    // Typing alone stores the text and puts it on the car; the OK button has not been pressed yet.
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLATE"), "CD 2026");
    EXPECT_EQ(Car().PlateText->text, "CD 2026");
    // Here the field is filled by code and confirmed with the button, the second way to set the
    // plate.
    game.Find<engine::InputField>("PlateInput")->SetText("RACER");
    ASSERT_TRUE(game.Press("PlateOkButton"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLATE"), "RACER");
    SetInt("REAL SELECTED CAR", 5);
    game.Load(1);
    EXPECT_EQ(Car().PlateText->text, "RACER") << "every car carries it";
}

TEST_F(Cosmetics, ThePlateKeepsEightCharacters) {
    // A huge stored plate (an edited save) shows its first eight characters, whole UTF-8 ones.
    std::string huge;
    // Each round adds two characters but three bytes, as the umlaut takes two in UTF-8: 100,000
    // characters in 150,000 bytes.
    for (int i = 0; i < 50000; ++i) huge += "\u00C4B";
    engine::PlayerPrefs::SetString("PLATE", huge);
    OpenHub(0);
    // Eight characters are twelve bytes here. A cut after eight bytes would leave only five
    // characters.
    EXPECT_EQ(Car().PlateText->text, "\u00C4B\u00C4B\u00C4B\u00C4B");
    ASSERT_TRUE(game.Press("PlateHubButton"));
    // Twelve letters are typed and the first eight remain, both in the profile and on the car.
    game.Type("PlateInput", "ABCDEFGHIJKL");
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLATE"), "ABCDEFGH");
    EXPECT_EQ(Car().PlateText->text, "ABCDEFGH");
}

TEST_F(Cosmetics, TheRefreshReappliesEveryKindAndEndsOnTheSmokeTitle) {
    // Non-zero items are stored for several kinds, so the refresh has something visible to put
    // back for each.
    SetInt("CAMBER0", 6);
    SetInt("NEON0", 5);
    SetInt("WINDOW0", 2);
    OpenHub(0);
    ASSERT_TRUE(game.Press("CamberHubButton"));
    // Preset 2 is not bought, so the profile still holds 6 and the refresh has a preview to undo.
    ASSERT_TRUE(game.Press("CamberItem2"));
    EXPECT_EQ(Car().CamberValue, engine::Vec2(0, 18)) << "previewed";
    Garage().AllUpgradesChecking();
    EXPECT_EQ(Car().CamberValue, engine::Vec2(18, 0)) << "the stored preset again";
    EXPECT_TRUE(Car().NeonObj[5]->ActiveSelf());
    // The window takes the red, green and blue of its palette entry, with the alpha set to 0.
    EXPECT_EQ(Car().WindowMaterial->Color(), engine::Vec4(engine::Vec3(Car().CarBodyColor[2]), 0.0f));
    EXPECT_EQ(Title(), "white " + Word("SMOKE")) << "the smoke select comes last";
    EXPECT_EQ(Garage().WheelPrice, 4500) << "the equipped wheel's price is set on the way";
}

TEST_F(Cosmetics, NotEnoughCoinsKeepsThePreviewAndLeadsToTheShop) {
    // Ten coins are too few for the neon, and the same number at the end shows that nothing was
    // charged or credited.
    OpenHub(0, 10);
    ASSERT_TRUE(game.Press("NeonHubButton"));
    ASSERT_TRUE(game.Press("NeonItem4"));
    ASSERT_TRUE(game.Press("NeonBuyButton"));
    EXPECT_TRUE(game.IsShown("NotEnoughCoinPanel"));
    EXPECT_TRUE(Car().NeonObj[4]->ActiveSelf()) << "still previewed";
    EXPECT_TRUE(game.IsShown("NeonBuyButton"));
    EXPECT_EQ(Int("TOTAL COIN"), 10);
    // The jump to the shop has to close the warning, the neon panel and the hub behind it
    // together.
    ASSERT_TRUE(game.Press("GoToStoreButton"));
    EXPECT_FALSE(game.IsShown("NotEnoughCoinPanel"));
    EXPECT_TRUE(game.IsShown("ShopPanel"));
    EXPECT_FALSE(game.IsShown("NeonPanel"));
    EXPECT_FALSE(game.IsShown("UpgradePanel"));
    ASSERT_TRUE(game.Press("FreeCoinButton")); // no ad service in the scene: nothing happens
    EXPECT_EQ(Int("TOTAL COIN"), 10);
    // The way back leads to the main menu and not to the hub, even though the shop was entered
    // from there.
    ASSERT_TRUE(game.Press("ShopBackButton"));
    EXPECT_FALSE(game.IsShown("ShopPanel"));
    EXPECT_TRUE(game.IsShown("MainMenuPanel"));
}

TEST_F(Cosmetics, StoredItemsOutsideTheListsAreLoggedNotFatal) {
    // An edited save: indexes beyond every list of the shop.
    for (const char* key : {"PAINT0", "WHEEL0", "SPOILER0", "NEON0", "CAMBER0", "WINDOW0", "SMOKE0"}) SetInt(key, 99);
    // Capturing starts before OpenHub, because start-up already applies the stored items and logs
    // the bad indexes.
    engine::ScopedLogCapture log;
    OpenHub(0);
    EXPECT_TRUE(log.Contains("item button 99"));
    for (const char* panel : {"PaintHubButton", "WheelHubButton", "SpoilerHubButton", "NeonHubButton"}) {
        ASSERT_TRUE(game.Press(panel));
        // Swaps the nine characters of HubButton for BackButton, so PaintHubButton becomes
        // PaintBackButton.
        ASSERT_TRUE(game.Press(std::string(panel).replace(std::string(panel).find("HubButton"), 9, "BackButton")));
    }
    EXPECT_TRUE(game.IsShown("UpgradePanel"));
    // The stored index survives opening and leaving the panels; only a purchase or a selection
    // writes the key.
    EXPECT_EQ(Int("WHEEL0"), 99) << "nothing is rewritten";
}

// The smoke shown in the garage and the car's tyre smoke are the colour just picked.
TEST_F(Cosmetics, TheSmokeShownAndTheTyreSmokeTakeThePickedColour) {
    OpenHub(0);
    ASSERT_TRUE(game.Press("SmokeHubButton"));
    ASSERT_TRUE(game.Press("SmokeItem1"));
    // Smoke items share the car's palette, so item 1 means entry 1. The item is only tapped, not
    // bought, and the preview must already colour the smoke.
    const engine::Vec4 red = Car().CarBodyColor[1];
    for (const char* smoke : {"SmokeEffectForGarageRight", "SmokeEffectForGarageLeft", "Emitter"}) {
        auto* emitter = game.Find<engine::ParticleSystem>(smoke);
        ASSERT_NE(emitter, nullptr) << smoke;
        // Only red, green and blue are compared, as the conversion to Vec3 drops the alpha, which
        // may differ between emitters.
        EXPECT_EQ(engine::Vec3(emitter->BirthColor()), engine::Vec3(red)) << smoke;
    }
}
