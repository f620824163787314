// The city view and the garage view of the main scene, and the ways between them.
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/ui/FadeGroup.h"
#include "game/ui/GameUiController.h"
#include "game/world/TrafficControl.h"
#include "GarageTest.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class Views : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetInt("FIRST OPEN 1", 1);
        game.Load(1);
        ASSERT_TRUE(GameUiController::instance);
    }
    GameUiController& Ui() { return *GameUiController::instance; }
    engine::GameObject& Car() { return *game.Find("PlayerCar"); }
    engine::Vec3 GarageSpot() { return game.Find("GarageModel")->transform().Position(); }

    // Drives the car into the garage's entrance from 30 m out at that speed (km/h), straight on
    // with the gas held, in frames as long as a slow phone's (five physics steps each).
    void EnterGarageAt(float kmh) {
        engine::Transform& entrance = game.Find("Garage Entrance")->transform();
        engine::Transform& car = Car().transform();
        // A clear run: the city's traffic stays out of the way.
        TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
        car.SetPosition(entrance.Position() - entrance.Forward() * 30.0f + engine::Vec3(0.0f, 0.6f, 0.0f));
        car.SetRotation(entrance.Rotation());
        car.gameObject().GetComponent<engine::RigidBody>()->SetVelocity(entrance.Forward() * (kmh / 3.6f));
        Key(SDL_SCANCODE_W, true);
        for (int i = 0; i < 400 && !Ui().IsPlayerInGarage; ++i) game.Engine().Frame(0.1f);
    }
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        game.Engine().GetSystem<engine::Input>()->HandleEvent(e);
    }
    TestProfile profile;
    SceneHarness game;
};

} // namespace

TEST_F(Views, TheGameOpensInTheCityAndTheGarageComesAndGoes) {
    EXPECT_FALSE(Ui().IsPlayerInGarage);
    EXPECT_EQ(Ui().GameCanvas->alpha, 1.0f);
    EXPECT_EQ(Ui().GarageCanvas->alpha, 0.0f);
    EXPECT_FALSE(Ui().GarageCanvas->interactable) << "the garage's buttons do not catch touches in the city";
    EXPECT_FALSE(game.IsShown("GarageModel"));
    EXPECT_FALSE(game.IsShown("MenuCamera"));
    EXPECT_TRUE(Ui().GameCamera->ActiveInHierarchy());
    EXPECT_GT(glm::distance(Car().transform().Position(), GarageSpot()), 50.0f) << "the car starts at a city spawn point";

    Ui().OpenGarage();
    game.Step();
    EXPECT_TRUE(Ui().IsPlayerInGarage);
    EXPECT_EQ(Ui().GarageCanvas->alpha, 1.0f);
    EXPECT_FALSE(Ui().GameCanvas->interactable) << "the touch controls do not drive in the garage";
    EXPECT_TRUE(game.IsShown("GarageModel"));
    EXPECT_TRUE(game.IsShown("MenuCamera"));
    EXPECT_LT(glm::distance(Car().transform().Position(), GarageSpot()), 1.0f);

    ASSERT_TRUE(game.Press("DriveButton"));
    EXPECT_FALSE(Ui().IsPlayerInGarage);
    EXPECT_EQ(Ui().GameCanvas->alpha, 1.0f);
    EXPECT_FALSE(game.IsShown("GarageModel"));
    EXPECT_TRUE(Ui().GameCamera->ActiveInHierarchy());
}

// However fast the car comes through the entrance, it stands on the turntable at once, wheels
// still, and stays there with the gas still held.
TEST_F(Views, EnteringTheGarageAtAnySpeedLeavesTheCarAtRestOnTheTurntable) {
    auto* vehicle = Car().GetComponent<engine::VehicleController>();
    auto* body = Car().GetComponent<engine::RigidBody>();
    engine::Transform& car = Car().transform();
    for (float kmh : {20.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kmh)) + " km/h");
        game.StepSeconds(0.5f);
        EnterGarageAt(kmh);
        ASSERT_TRUE(Ui().IsPlayerInGarage) << "the entrance opens the garage";
        for (const auto& wheel : vehicle->wheels) EXPECT_NEAR(wheel->Rpm(), 0.0f, 1.0f) << "the wheels stop spinning";
        EXPECT_LT(glm::distance(car.Position(), GarageSpot()), 1.0f);

        game.StepSeconds(3.0f);
        EXPECT_LT(glm::distance(car.Position(), GarageSpot()), 1.0f);
        EXPECT_GT(car.Up().y, 0.99f) << "upright";
        EXPECT_LT(glm::length(body->Velocity()), 0.2f);
        EXPECT_LT(glm::length(body->AngularVelocity()), 0.2f);
        Key(SDL_SCANCODE_W, false);
        ASSERT_TRUE(game.Press("DriveButton"));
    }
}

// The underglow sits 0.1 higher while the garage is not shown, whoever refreshes the car.
class Underglow : public GarageTest {};

TEST_F(Underglow, SitsHigherInTheCityEvenAfterARefresh) {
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
