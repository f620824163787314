// The modify hub and the tuning screen.
#include "GarageTest.h"

#include "engine/render/OrbitCamera.h"
#include "game/vehicle/CarAssistant.h"

#include <limits>

class Upgrades : public GarageTest {
protected:
    // The coins are set here and later checks subtract from these 100000. A test that needs other
    // stored levels writes them before calling this, so that they are there when the garage opens.
    void OpenTuning() {
        SetInt("FIRST OPEN 1", 1);
        SetInt("TOTAL COIN", 100000);
        Open();
        ASSERT_TRUE(game.Press("ModifyMenuButton"));
        ASSERT_TRUE(game.Press("TuningHubButton"));
    }
    // Counts the lit ones among the five markers of a kind, Level0 to Level4, each shown one
    // adding 1. Stored level n is expected to light n + 1 of them.
    int LitMarkers(const char* kind) {
        int lit = 0;
        for (int m = 0; m < 5; ++m) lit += game.IsShown(std::string(kind) + "Level" + std::to_string(m));
        return lit;
    }
};

TEST_F(Upgrades, AFreshCarStartsAtTheFirstLevelOfEveryKind) {
    OpenTuning();
    EXPECT_TRUE(game.IsShown("CarSetupPanel"));
    EXPECT_FALSE(game.IsShown("UpgradePanel"));
    EXPECT_EQ(Title(), "white " + Word("TUNING"));
    // Stored levels count from 0 and captions from 1, so a car with nothing bought shows 1.
    const std::string lvl1 = Word("LVL") + " 1";
    // These are object names looked up in the scene and must match it letter for letter, odd
    // spellings such as "HanlingLevelText" included. Correcting one only here would make the
    // lookup miss.
    for (auto [kind, caption, button] : {std::tuple{"Speed", "SpeedLevelText", "SpeedUpgadeButton"},
                                         {"Brake", "BrakeLevelText", "BrakeUpgadeButton"},
                                         {"Handling", "HanlingLevelText", "HandlingUpgadeButton"},
                                         {"Nitro", "NitroLevelText", "NitroUpgadeButton"},
                                         {"Ecu", "EcuLevelText", "EcuUpgadeButton"}}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Text(caption), lvl1);
        EXPECT_EQ(LitMarkers(kind), 1);
        EXPECT_TRUE(game.IsShown(button));
    }
    EXPECT_FLOAT_EQ(Fill("UpgradeCarNitro"), Garage().CarNitro[0]);
}

TEST_F(Upgrades, MilestonesShowAtLevelsTwoAndFourAndTheButtonGoesAtFour) {
    OpenTuning();
    const int price = Garage().CarSetupUpgradePrice;
    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    // The first purchase stores level 1, which is no milestone: the title changes but no animation
    // shows.
    EXPECT_EQ(Int("CAR SPEED LEVEL0"), 1);
    EXPECT_FALSE(game.IsShown("TuningUpgradeAnimation"));
    EXPECT_EQ(Title(), "green " + Word("UPGRADED"));

    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    EXPECT_TRUE(game.IsShown("TuningUpgradeAnimation"));
    // The picture is indexed by the stored level just reached: entry 2 here, entry 4 after the
    // fourth purchase.
    EXPECT_EQ(game.Find<engine::Image>("UpgradedPartImage")->sprite, Garage().CarSpeedImages[2]);

    // Hidden by hand, because otherwise the animation left over from level 2 could be taken for
    // one started by level 3.
    game.Find("TuningUpgradeAnimation")->SetActive(false);
    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    EXPECT_FALSE(game.IsShown("TuningUpgradeAnimation")) << "level 3 is no milestone";

    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    EXPECT_EQ(Int("CAR SPEED LEVEL0"), 4);
    EXPECT_TRUE(game.IsShown("TuningUpgradeAnimation"));
    EXPECT_EQ(game.Find<engine::Image>("UpgradedPartImage")->sprite, Garage().CarSpeedImages[4]);
    EXPECT_FALSE(game.IsShown("SpeedUpgadeButton")) << "nothing left to buy";
    EXPECT_EQ(Text("SpeedLevelText"), Word("LVL") + " 5");
    EXPECT_EQ(LitMarkers("Speed"), 5);
    EXPECT_EQ(LitMarkers("Brake"), 1);
    // Each level adds 0.04 to the car's base value, so four levels add 0.16.
    EXPECT_FLOAT_EQ(Fill("UpgradeCarSpeed"), Garage().CarSpeed[0] + 0.16f);
    // Every level costs the same: four purchases take four times the one price.
    EXPECT_EQ(Int("TOTAL COIN"), 100000 - 4 * price);
    EXPECT_EQ(Int("CAR BRAKE LEVEL0"), 0) << "each kind has its own level";
}

TEST_F(Upgrades, ALevelNeedsExactlyThePrice) {
    OpenTuning();
    const int price = Garage().CarSetupUpgradePrice;
    // Exactly one price in hand is the edge case. The purchase must go through and leave 0, so the
    // test for enough coins has to accept equality.
    SetInt("TOTAL COIN", price);
    ASSERT_TRUE(game.Press("EcuUpgadeButton"));
    EXPECT_EQ(Int("CAR ECU LEVEL0"), 1);
    EXPECT_EQ(Int("TOTAL COIN"), 0);
    EXPECT_FALSE(game.IsShown("NotEnoughCoinPanel"));
    // With 0 coins the same button only opens the panel; neither the level nor the coins may move.
    ASSERT_TRUE(game.Press("EcuUpgadeButton"));
    EXPECT_TRUE(game.IsShown("NotEnoughCoinPanel"));
    EXPECT_EQ(Int("CAR ECU LEVEL0"), 1);
    EXPECT_EQ(Int("TOTAL COIN"), 0);
}

TEST_F(Upgrades, TheHubShowsItsLocksOnlyOnFixedLookCars) {
    SetInt("FIRST OPEN 1", 1);
    SetInt("REAL SELECTED CAR", 22); // the first of the special cars
    Open();
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(Car().SelectedCarInfo && Car().SelectedCarInfo->isSpecialCar);
    for (const char* lock : {"LockPaint", "LockSkin", "LockWheel", "LockCamber", "LockSpoiler", "LockNeon", "LockWindow"})
        EXPECT_TRUE(game.IsShown(lock)) << lock;
    ASSERT_TRUE(game.Press("ModifyBackButton"));
    // Written while the main menu is up, so the hub must read the stored car again when it opens
    // instead of keeping car 22.
    SetInt("SELECTED CAR", 4);
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    EXPECT_EQ(Garage().SelectedCarCode, 4) << "the hub opens on the stored car";
    EXPECT_FALSE(game.IsShown("LockPaint"));
}

TEST_F(Upgrades, TheCameraGlidesBetweenScreensAndOrbitsOnTheMainMenu) {
    OpenTuning();
    ASSERT_TRUE(game.Press("TuningBackButton"));
    EXPECT_TRUE(game.IsShown("UpgradePanel"));
    EXPECT_EQ(Title(), "white " + Word("MODIFY"));
    ASSERT_TRUE(game.Press("ModifyBackButton"));
    EXPECT_TRUE(game.IsShown("MainMenuPanel"));
    EXPECT_EQ(Title(), "white " + Word("STORE"));

    // On the main menu the orbit rig turns the camera; elsewhere the camera glides to the screen's viewpoint.
    game.StepSeconds(0.5f);
    EXPECT_TRUE(Garage().GarageOrbitCamera->Enabled());
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    // The orbit rig has to be off as soon as the hub opens, or it would go on moving the camera
    // during the glide.
    EXPECT_FALSE(Garage().GarageOrbitCamera->Enabled());
    const engine::Vec3 viewpoint = game.Find("CameraUpgrade")->transform().Position();
    float before = glm::distance(game.Find("MenuCamera")->transform().Position(), viewpoint);
    // Three distances to the viewpoint describe the glide: after 0.25 s the camera is nearer but
    // still more than 0.05 away, and 1.5 s later it is within 0.05.
    game.StepSeconds(0.25f);
    float during = glm::distance(game.Find("MenuCamera")->transform().Position(), viewpoint);
    game.StepSeconds(1.5f);
    float after = glm::distance(game.Find("MenuCamera")->transform().Position(), viewpoint);
    EXPECT_LT(during, before);
    EXPECT_GT(during, 0.05f) << "a glide, not a jump";
    EXPECT_LT(after, 0.05f);
}

TEST_F(Upgrades, StoredLevelsOutsideZeroToFourCountAsTheNearerEnd) {
    // An edited save: neither the tuning nor the screen may go past the five levels.
    SetInt("CAR SPEED LEVEL0", 99);
    SetInt("CAR BRAKE LEVEL0", 1000000);
    SetInt("CAR HANDLING LEVEL0", -3);
    // The smallest int also catches arithmetic done before the level is limited, since taking even
    // 1 from it would overflow.
    SetInt("CAR NITRO LEVEL0", std::numeric_limits<int>::min());
    // 5 is the first value past the end and must count as 4, just as 99 and 1000000 do.
    SetInt("CAR ECU LEVEL0", 5);
    OpenTuning();
    const CarAssistant& car = *CarAssistant::instance;
    const GarageController& g = Garage();
    // Here level is the limited level that the stored value should count as, not the stored value
    // itself.
    struct Case {
        const char* kind;
        float factor, base;
        int level;
        const char* caption;
        const char* button;
        const char* bar;
    } cases[] = {
        {"Speed", car.CarSpeedUpgrade, g.CarSpeed[0], 4, "SpeedLevelText", "SpeedUpgadeButton", "UpgradeCarSpeed"},
        {"Brake", car.CarBrakeUpgrade, g.CarBrake[0], 4, "BrakeLevelText", "BrakeUpgadeButton", "UpgradeCarBrake"},
        {"Handling", car.CarHandlingUpgrade, g.CarHandling[0], 0, "HanlingLevelText", "HandlingUpgadeButton", "UpgradeCarHanling"},
        {"Nitro", car.CarNitroUpgrade, g.CarNitro[0], 0, "NitroLevelText", "NitroUpgadeButton", "UpgradeCarNitro"},
        {"Ecu", car.CarEcuUpgrade, g.CarEcu[0], 4, "EcuLevelText", "EcuUpgadeButton", "UpgradeCarEcu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The car's tuning and the bar on the screen follow the same rule. Speed, stored as 99,
        // counts as 4 and gives base + 0.16; Handling, stored as -3, counts as 0 and gives the
        // base alone.
        EXPECT_FLOAT_EQ(c.factor, c.base + 0.04f * float(c.level));
        EXPECT_FLOAT_EQ(Fill(c.bar), c.base + 0.04f * float(c.level));
        EXPECT_EQ(Text(c.caption), Word("LVL") + " " + std::to_string(c.level + 1));
        EXPECT_EQ(LitMarkers(c.kind), c.level + 1);
        EXPECT_EQ(game.IsShown(c.button), c.level < 4);
    }

    // A negative level is bought from level 0, one level for one price.
    const int price = Garage().CarSetupUpgradePrice;
    ASSERT_TRUE(game.Press("HandlingUpgadeButton"));
    // Adding 1 to the stored -3 would give -2; limiting it to 0 first gives 1.
    EXPECT_EQ(Int("CAR HANDLING LEVEL0"), 1);
    EXPECT_EQ(Int("TOTAL COIN"), 100000 - price);
}

TEST_F(Upgrades, WithoutTheGarageARefreshKeepsTheCarsTuning) {
    SetInt("FIRST OPEN 1", 1);
    SetInt("CAR SPEED LEVEL0", 2);
    Open();
    CarAssistant& car = *CarAssistant::instance;
    // Copies taken while the garage still exists, to compare with after it is gone.
    const float speed = car.CarSpeedUpgrade, ecu = car.CarEcuUpgrade;
    ASSERT_FLOAT_EQ(speed, Garage().CarSpeed[0] + 0.08f);
    engine::Destroy(&Garage().gameObject());
    game.Step();
    // The base values come from the garage, so the refresh below has nothing to work from. It must
    // leave level 2's base + 0.08 alone instead of resetting it.
    ASSERT_FALSE(GarageController::instance);
    car.TuningRefresh();
    EXPECT_FLOAT_EQ(car.CarSpeedUpgrade, speed);
    EXPECT_FLOAT_EQ(car.CarEcuUpgrade, ecu);
}
