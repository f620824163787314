// A new player's first minutes, played on the real scenes: the splash, the introduction on the
// phone, the free first car, then the phone's missions and a trip to one across the map.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/garage/GarageController.h"
#include "game/missions/GameControl.h"
#include "game/missions/MissionButton.h"
#include "game/missions/RacePoint.h"
#include "game/ui/GameUiController.h"
#include "game/ui/MessagesControl.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

namespace {

int Int(const char* key) { return engine::PlayerPrefs::GetInt(key); }

} // namespace

TEST(FirstRunJourney, TheIntroductionGivesAFreeCarThenThePhoneLeadsAcrossTheCity) {
    TestProfile profile;
    SceneHarness game;
    game.Load(0);
    game.StepSeconds(2.1f);
    ASSERT_EQ(game.Scene(), 1) << "the splash hands over to the city";
    game.Step();
    GameUiController& ui = *GameUiController::instance;

    // The introduction opens on the phone and stops at the first-car offer.
    EXPECT_TRUE(ui.PhonePanel->ActiveSelf());
    EXPECT_TRUE(ui.PhoneMessagesPanel->ActiveInHierarchy());
    MessagesControl& intro = *ui.DialoguePanels[0];
    ASSERT_EQ(ui.TempDialoguePanel.get(), &intro.gameObject());
    game.StepSeconds(25);
    EXPECT_TRUE(intro.StopNewMessage);
    EXPECT_EQ(intro.OpenedBox, 2) << "held at the offer";
    EXPECT_FALSE(ui.NotificationPanel->ActiveSelf()) << "no ringing while the phone is open";

    // The second car, for nothing, owned and selected.
    const int coins = Int("TOTAL COIN");
    ASSERT_TRUE(game.Press("FirstCar1"));
    EXPECT_TRUE(ui.IsPlayerInGarage);
    EXPECT_EQ(Int("TOTAL COIN"), coins);
    EXPECT_EQ(Int("CAR STATUS 1"), 1);
    EXPECT_EQ(Int("REAL SELECTED CAR"), 1);
    EXPECT_FALSE(game.Find<engine::Button>("FirstCar0")->IsInteractable()) << "the choice is made once";

    // After its presentation the city, and the rest of the introduction on the phone.
    game.StepSeconds(6.2f);
    EXPECT_FALSE(ui.IsPlayerInGarage);
    EXPECT_EQ(Int("FIRST OPEN 1"), 1);
    EXPECT_TRUE(ui.PhoneMessagesPanel->ActiveInHierarchy());
    game.StepSeconds(10);
    EXPECT_EQ(intro.OpenedBox, static_cast<int>(intro.MessageBoxes.size()) - 1);
    ASSERT_TRUE(game.Press("MessagesBackButton"));
    ASSERT_TRUE(game.Press("PhoneCloseButton"));

    // The phone: the city's missions listed, then a trip to one of them from the map.
    ASSERT_TRUE(game.Press("PhoneOpenHudButton"));
    ASSERT_TRUE(game.Press("MissionsButton"));
    auto* first = game.Find<MissionButton>("Mission 1");
    ASSERT_TRUE(first && first->gameObject().ActiveInHierarchy()) << "the city's mission points are listed";
    EXPECT_EQ(first->MissionIndexText->text, "1");
    ui.PhoneMissionBack();
    const RacePoint& point = *first->MissionInfo;
    GameControl::instance->transform().SetPosition(point.transform().Position() + engine::Vec3(60, 1, 0)); // its pin in the map's view
    game.Step();
    ASSERT_TRUE(game.Press("MapButton"));
    ASSERT_TRUE(game.Press("Mission Pin 1"));
    ASSERT_TRUE(game.Press("YesButton"));
    EXPECT_FALSE(ui.PhonePanel->ActiveSelf());
    EXPECT_EQ(ui.TempNavigationTarget.get(), &point.gameObject());
    const engine::Vec3 at = GameControl::instance->transform().Position(), there = point.transform().Position();
    EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(there.x, there.z)), 0.5f) << "the car is at the point";
    game.StepSeconds(3);
    EXPECT_EQ(GameControl::instance->CurrentRacePoint.get(), &point) << "standing still there takes its mission";

    // Back on the messages screen the introduction is behind: dialogue 1 is next.
    ui.PhoneOpenButton();
    ui.PhoneMessagesButton();
    EXPECT_EQ(Int("DIALOGUE"), 1);
}
