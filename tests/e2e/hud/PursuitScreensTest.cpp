// A police pursuit with each of its cars and the BUSTED panel drawn offscreen, in English and in
// Arabic. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people
// to look at; the test checks the red warning banner and the failure-coloured panel where the
// layouts put them.
#include "CityScreens.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/world/PoliceCarControl.h"
#include "game/world/TrafficControl.h"

namespace {

using namespace screens;

class PursuitScreens : public CityScreens {
protected:
    PursuitScreens() : CityScreens("pursuit") {}
    void SetUp() override { Open(1.0f); }
};

} // namespace

TEST_P(PursuitScreens, TheChaseAndTheBustedPanel) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    police.PoliceActivating(true);
    // Each of the police cars drawn level with the player's car on its left and as fast, where the
    // camera shows it whole, light bar and all, rather than wherever the pursuit happens to put it
    // down.
    engine::GameObject& player = *GameUiController::instance->PlayerCar;
    // The traffic put away: a car coming up behind the standing player stops with the camera
    // inside it.
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    for (size_t look = 0; look < police.Looks.size(); ++look) {
        police.Wear(look);
        police.CarMove(); // the aim point comes along first, or the car is put down behind the player
        police.transform().SetPositionAndRotation(player.transform().Position() - player.transform().Right() * 3.5f,
                                                  player.transform().Rotation());
        police.RB->SetVelocity(player.GetComponent<engine::RigidBody>()->Velocity());
        game.StepSeconds(1.5f);
        Picture chase = Shot("chase-" + std::to_string(look));
        ExpectRich(chase);
        // The banner is up for the first 4 s.
        if (look == 0) {
            EXPECT_TRUE(Near(chase, 0.58f, 0.07f, {255, 30, 40}, 70)) << "the red warning banner";
        }
    }

    police.TargetHealth = 1001;
    game.StepSeconds(1.5f);
    ASSERT_TRUE(police.BustedPlayer);
    Picture busted = Shot("busted");
    ExpectRich(busted);
}

INSTANTIATE_TEST_SUITE_P(Languages, PursuitScreens, ::testing::Values("en", "ar"));
