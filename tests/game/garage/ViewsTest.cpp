// The garage view and the driving view of the main scene, and the ways between them.
#include "GarageTest.h"

#include "engine/physics/RigidBody.h"
#include "engine/ui/FadeGroup.h"
#include "game/ui/GameUiController.h"

using Views = GarageTest;

TEST_F(Views, TheGarageOpensFirstAndTheCarDrivesOutAndBackIn) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    GameUiController& ui = *GameUiController::instance;
    engine::GameObject& car = *game.Find("PlayerCar");
    const engine::Vec3 garage = game.Find("GarageModel")->transform().Position();
    EXPECT_TRUE(ui.IsPlayerInGarage);
    EXPECT_EQ(ui.GarageCanvas->alpha, 1.0f);
    EXPECT_EQ(ui.GameCanvas->alpha, 0.0f);
    EXPECT_FALSE(ui.GameCanvas->interactable) << "the touch controls do not drive in the garage";
    EXPECT_LT(glm::distance(car.transform().Position(), garage), 1.0f);
    EXPECT_EQ(Title(), "white " + Word("STORE"));

    ASSERT_TRUE(game.Press("DriveButton"));
    EXPECT_FALSE(ui.IsPlayerInGarage);
    EXPECT_EQ(ui.GameCanvas->alpha, 1.0f);
    EXPECT_FALSE(game.IsShown("GarageModel"));
    EXPECT_FALSE(game.IsShown("MenuCamera"));
    EXPECT_TRUE(ui.GameCamera->ActiveInHierarchy());
    game.StepSeconds(1.0f);

    // The garage's entrance in the city takes the car back in.
    engine::Vec3 entrance = game.Find("Garage Entrance")->transform().Position();
    car.GetComponent<engine::RigidBody>()->SetVelocity(engine::Vec3(0.0f));
    car.transform().SetPosition(entrance);
    game.StepSeconds(0.2f);
    EXPECT_TRUE(ui.IsPlayerInGarage);
    EXPECT_TRUE(game.IsShown("GarageModel"));
    EXPECT_TRUE(game.IsShown("MenuCamera"));
    EXPECT_LT(glm::distance(car.transform().Position(), garage), 1.0f);
}

TEST_F(Views, TheUnderglowSitsHigherInTheCityEvenAfterARefresh) {
    SetInt("FIRST OPEN 1", 1);
    SetInt("NEON0", 3);
    Open();
    const engine::Transform& mount = *Car().NeonObj[3]->transform().Parent();
    const float garage = Car().SelectedCarInfo->NeonPosition.y;
    EXPECT_FLOAT_EQ(mount.LocalPosition().y, garage);
    ASSERT_TRUE(game.Press("DriveButton"));
    EXPECT_FLOAT_EQ(mount.LocalPosition().y, garage + 0.1f);
    Garage().AllUpgradesChecking(); // a refresh in the city, as a mission's car swap does
    EXPECT_FLOAT_EQ(mount.LocalPosition().y, garage + 0.1f);
    GameUiController::instance->OpenGarage();
    Garage().AllUpgradesChecking();
    EXPECT_FLOAT_EQ(mount.LocalPosition().y, garage);
}
