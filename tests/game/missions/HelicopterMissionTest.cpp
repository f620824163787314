// The helicopter mission on the real main scene: the player's helicopter boards at the player's
// start slot with the car stowed inside and its controls put away, and the result lands the car
// back in the city.
#include "engine/ui/FadeGroup.h"
#include "RivalsScene.h"

#include <gtest/gtest.h>

TEST_F(RivalsScene, TheHelicopterMissionFliesFromThePlayersSlotAndLandsTheCarAfterTheResult) {
    GameUiController& ui = Ui();
    RacePoint& point = MakePoint(RacePoint::Mode::Helicopter, 90);
    engine::GameObject& heli = *ui.HelicopterPlayer;
    point.PrepareToRace();
    game.StepSeconds(2); // reading the ready panel
    EXPECT_TRUE(ui.HelicopterPlayerActive);
    EXPECT_TRUE(heli.ActiveSelf());
    EXPECT_TRUE(ui.UI_HelicopterController->ActiveSelf());
    EXPECT_FALSE(ui.GameCamera->ActiveSelf());
    const engine::Vec3 off = heli.transform().Position() - point.RacerSpawnPoint[3]->transform().Position();
    EXPECT_LT(glm::length(engine::Vec2(off.x, off.z)), 0.5f) << "it stays over slot 3";
    EXPECT_EQ(Car().transform().Parent(), &heli.transform()) << "the car rides inside";
    EXPECT_EQ(ui.ControllerPanelCanvasGrup->alpha, 0.0f);
    EXPECT_FALSE(ui.ControllerPanelCanvasGrup->blocksTouches);

    ui.RaceReadyButton();
    game.Step();
    EXPECT_FALSE(Car().ActiveSelf()) << "hidden in the helicopter";
    EXPECT_EQ(Car().transform().LocalScale(), engine::Vec3(1.0f));

    point.FinishedRace();
    point.RaceFinishContinue();
    game.Step();
    EXPECT_FALSE(ui.HelicopterPlayerActive);
    EXPECT_FALSE(heli.ActiveSelf());
    EXPECT_FALSE(ui.UI_HelicopterController->ActiveSelf());
    EXPECT_TRUE(ui.GameCamera->ActiveSelf());
    EXPECT_TRUE(Car().ActiveSelf());
    EXPECT_EQ(Car().transform().Parent(), nullptr) << "landed";
    EXPECT_EQ(ui.ControllerPanelCanvasGrup->alpha, 1.0f);
    EXPECT_TRUE(ui.ControllerPanelCanvasGrup->blocksTouches);
    EXPECT_FALSE(Car().GetComponent<engine::RigidBody>()->IsKinematic()) << "it drives again";
}
