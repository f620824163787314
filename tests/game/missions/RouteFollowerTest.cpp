// The route follower driving the real car through the real physics on the main scene, with the
// traffic put away: round a junction to a stop at the destination, the drift style really
// sliding through the bend, the drift driver sliding all down a straight, and round two cars
// standing across its own side of the street.
#include "engine/core/WorldOrigin.h"
#include "game/missions/Autopilot.h"
#include "game/missions/DriftDriver.h"
#include "game/missions/RoadRoute.h"
#include "game/missions/RouteFollower.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"
#include "engine/physics/RigidBody.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"
#include "support/MainSceneTest.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec3;

float Heading(const Vec3& a, const Vec3& b) { return std::atan2(b.x - a.x, b.z - a.z) * engine::Mathf::Rad2Deg; }

class Follower : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(LoadCity(CityFile().string(), city, error)) << error;
        TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
        // From the middle of a street to a street that leaves its far junction at a right angle.
        for (const RoadData& r : city.roads) {
            if (r.kind != RoadKind::Street || !r.last || line.size() > 1) continue;
            for (const RoadData& c : city.roads) {
                if (&c == &r || !c.first || c.first->junction != r.last->junction || c.waypoints.size() < 5) continue;
                const auto& w = r.waypoints;
                const float turn = engine::Mathf::DeltaAngle(Heading(w[w.size() - 2], w.back()), Heading(c.waypoints[0], c.waypoints[1]));
                if (std::abs(turn) < 70 || std::abs(turn) > 110) continue;
                start = w[w.size() / 2 - 1];
                line = roadroute::Between(city, start, c.waypoints[3]);
                break;
            }
        }
        ASSERT_GT(line.size(), 3u);
        Autopilot::Travel(Vehicle(), line[0], line[1]);
        game.Step();
    }
    Vec3 Here() { return engine::WorldOrigin::ToCity(Car().transform().Position()); }

    CityData city;
    Vec3 start{0.0f};
    std::vector<Vec3> line;
};

} // namespace

TEST_F(Follower, ItDrivesRoundTheJunctionAndStopsAtTheDestination) {
    RouteFollower follower(line);
    float seconds = 0;
    for (; seconds < 40 && !(follower.Arrived() && Vehicle().Speed() < 2); seconds += SceneHarness::kStep) {
        game.Step();
        follower.Drive(Vehicle(), {});
    }
    EXPECT_TRUE(follower.Arrived()) << "ended at " << Here().x << ", " << Here().z;
    EXPECT_LT(glm::length(glm::vec2(Here().x - line.back().x, Here().z - line.back().z)), 6.0f);
    EXPECT_LT(Vehicle().Speed(), 2.0f);
    EXPECT_LT(follower.OffRoute(), 3.0f) << "on its lane";
}

// The longest single slide tells the styles apart: the drift style holds one through the bend;
// the ordinary one only twitches at the grip's edge. (Summed slide times are not a measure: the
// corrections after the bend come and go with the smallest change of where the world stands.)
TEST_F(Follower, TheDriftStyleSlidesThroughTheBendWhereTheOrdinaryOneGrips) {
    if (!CarAssistant::instance->DriftMode) Ui().DriftModeSwitch();
    float longest[2] = {0, 0}; // seconds of the longest slide: ordinary, drift style
    for (int drift = 0; drift < 2; ++drift) {
        Autopilot::Travel(Vehicle(), line[0], line[1]);
        RouteFollower follower(line);
        RouteFollower::Style style;
        style.drift = drift == 1;
        style.bendSpeed = drift == 1 ? 1.3f : 1.0f;
        style.topSpeed = 90;
        float slide = 0;
        for (float t = 0; t < 40 && !follower.Arrived(); t += SceneHarness::kStep) {
            game.Step();
            follower.Drive(Vehicle(), style);
            slide = Vehicle().IsDrifting() ? slide + SceneHarness::kStep : 0;
            longest[drift] = std::max(longest[drift], slide);
        }
        EXPECT_TRUE(follower.Arrived()) << (drift ? "drifting" : "gripping") << " it still gets there";
    }
    EXPECT_GT(longest[1], 1.0f);
    EXPECT_GT(longest[1], 2 * longest[0]) << longest[0] << " s against " << longest[1] << " s";
}

TEST_F(Follower, TheDriftDriverKeepsTheCarSlidingDownAStraightSoTheChainRunsOn) {
    // A straight has no bend to drift through: the driver swings the tail out from side to side.
    if (!CarAssistant::instance->DriftMode) Ui().DriftModeSwitch();
    const std::vector<Vec3> straight = roadroute::Straightest(city, start, Heading(line[0], line[1]), 400, false, 12);
    ASSERT_GT(roadroute::Length(straight), 250.0f);
    Autopilot::Travel(Vehicle(), straight[0], straight[1]);
    RouteFollower follower(straight);
    DriftDriver driver;
    RouteFollower::Style style;
    style.drift = true;
    style.bendSpeed = 1.3f;
    style.topSpeed = 90;
    float under = 0, drifting = 0; // seconds, once up to speed
    for (float t = 0; t < 60 && !follower.Arrived(); t += SceneHarness::kStep) {
        game.Step();
        follower.Drive(Vehicle(), style);
        driver.Hold(Vehicle(), follower);
        if (Vehicle().Speed() > 50 || under > 0) under += SceneHarness::kStep;
        if (under > 0 && Vehicle().IsDrifting()) drifting += SceneHarness::kStep;
    }
    EXPECT_TRUE(follower.Arrived()) << "ended at " << Here().x << ", " << Here().z;
    EXPECT_GT(drifting, 0.5f * under) << drifting << " s of " << under;
    EXPECT_GT(CarAssistant::instance->DriftScore, 1000.0f) << "one chain, not banked on the way";
}

TEST_F(Follower, ItGoesRoundCarsStandingInBothItsLanesAndReachesThePointBeyond) {
    // Two traffic cars stopped side by side 35 m ahead, in the car's lane and the outer one: only
    // the oncoming side of the street is free. Held still, they cannot be shoved aside either.
    Vec3 at = line[0], along{0.0f};
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        along = glm::normalize(line[i + 1] - line[i]);
        if (glm::length(line[i + 1] - line[0]) >= 35) {
            at = line[i] + along * (35 - glm::length(line[i] - line[0]));
            break;
        }
    }
    const Vec3 right(along.z, 0, -along.x);
    const auto& pool = TrafficControl::instance->SpawnedTrafficCars;
    ASSERT_GE(pool.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        engine::GameObject& parked = *pool[static_cast<std::size_t>(k)];
        parked.transform().SetParent(nullptr, false);
        parked.SetActive(true);
        parked.GetComponent<TrafficCarControl>()->SetEnabled(false);
        parked.GetComponent<engine::RigidBody>()->SetIsKinematic(true);
        parked.transform().SetPositionAndRotation(engine::WorldOrigin::FromCity(at + right * (4.0f * static_cast<float>(k))) + Vec3(0, 0.6f, 0),
                                                  engine::EulerToQuat({0, Heading(Vec3(0), along), 0}));
    }
    RouteFollower follower(line);
    float seconds = 0, closest = 1e9f;
    for (; seconds < 40 && !follower.Arrived(); seconds += SceneHarness::kStep) {
        game.Step();
        follower.Drive(Vehicle(), {});
        closest = std::min(closest, glm::length(glm::vec2(Here().x - at.x, Here().z - at.z)));
    }
    EXPECT_TRUE(follower.Arrived()) << "ended at " << Here().x << ", " << Here().z << " after " << seconds << " s";
    EXPECT_LT(seconds, 25.0f) << "it queued behind them";
    EXPECT_LT(closest, 8.0f) << "it went past them";
}
