// Whole pursuits through the real game loop: started by the continue rule, played out by a
// driver who stops and by the fleeing autopilot, paid into the profile store.
#include "engine/core/WorldOrigin.h"
#include "game/missions/PursuitFlee.h"
#include "game/profile/ProfileKeys.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"
#include "game/world/PoliceCarControl.h"
#include "game/world/TrafficControl.h"
#include "support/MainSceneTest.h"

#include <string>

namespace {

class PursuitBot : public MainSceneTest {
protected:
    // Starts a pursuit the way the game does: continuing a result long after the last one.
    PoliceCarControl& StartByContinue() {
        Control().LastPoliceTimer = 251;
        Ui().RaceFinishContinueButton();
        return *PoliceCarControl::instance;
    }
};

} // namespace

TEST_F(PursuitBot, ADriverWhoStopsIsBustedAndPaidFiveHundred) {
    PoliceCarControl& police = StartByContinue();
    ASSERT_TRUE(police.Active());
    // The pressure rises 80 a second while the police car is within 10 m of its aim point, and
    // with every ram; but a car that never brakes overshoots a stopped one and comes round again,
    // so the 12.5 s beside it are spread out: over 22 seeds (spawn points and traffic) busted
    // after 8.6 to 20.7 s on the brake, and over ten 14 to 21 s rolling free. (Being shoved
    // sideways pays drift coins on the way: the busting frame is the one to look at.) The driver
    // stands on the brake, so the rams do not shove the car faster than the pressure counts.
    Vehicle().playerControlled = false;
    int coins = 0;
    for (int i = 0; i < 30 * 60 && !police.BustedPlayer; ++i) {
        coins = Int(ProfileKeys::TotalCoin);
        Vehicle().brakeInput = 1;
        game.Step();
    }
    ASSERT_TRUE(police.BustedPlayer);
    Vehicle().playerControlled = true; // the busted sequence takes the controls
    EXPECT_EQ(Int(ProfileKeys::TotalCoin), coins + 500);
    // Held on the handbrake: a last ram may still be shoving the car on the busting frame. The
    // traffic goes, so that no passing car bumps it while it stands.
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    game.StepSeconds(1.5f);
    EXPECT_LT(Vehicle().Speed(), 1.0f);
    EXPECT_EQ(Vehicle().handbrakeInput, 1.0f);

    Ui().RaceFinishContinueButton();
    EXPECT_FALSE(police.Active());
    EXPECT_FALSE(police.BustedPlayer);
    EXPECT_TRUE(Ui().GameUiPanel->ActiveSelf());
}

TEST_F(PursuitBot, ADriverFleeingAlongTheAvenuesEscapesAndIsPaid) {
    CityData city;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), city, error)) << error;
    // On an avenue's first point, facing along it.
    const RoadData* avenue = nullptr;
    for (const RoadData& r : city.roads)
        if (r.kind == RoadKind::Avenue && !avenue) avenue = &r;
    ASSERT_TRUE(avenue);
    const engine::Vec3 a = avenue->waypoints[0], b = avenue->waypoints[1];
    const float heading = std::atan2(b.x - a.x, b.z - a.z) * engine::Mathf::Rad2Deg;
    Car().transform().SetPositionAndRotation(engine::WorldOrigin::FromCity(a) + engine::Vec3(0, 0.8f, 0), engine::EulerToQuat({0, heading, 0}));
    game.Step();

    // The fleeing driver does not weave through traffic yet: an empty city.
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    PursuitFlee driver(PursuitFlee::Route(city, engine::WorldOrigin::ToCity(Car().transform().Position()), heading));
    PoliceCarControl& police = StartByContinue();
    ASSERT_TRUE(police.Active());
    float seconds = 0;
    int coins = 0;
    while (police.Active() && !police.BustedPlayer && seconds < 120) {
        coins = Int(ProfileKeys::TotalCoin);
        game.Step();
        driver.Drive(Vehicle());
        seconds += SceneHarness::kStep;
    }
    EXPECT_FALSE(police.BustedPlayer);
    EXPECT_FALSE(police.Active()) << "pressure " << police.TargetHealth;
    EXPECT_GE(seconds, 30.0f); // the escape window opens after 30 s
    EXPECT_EQ(Int(ProfileKeys::TotalCoin), coins + 1200);
}
