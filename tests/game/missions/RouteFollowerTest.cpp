// The route follower driving the real car through the real physics on the main scene, with the
// traffic put away: round a junction to a stop at the destination, and the drift style really
// sliding through the bend.
#include "engine/core/WorldOrigin.h"
#include "game/missions/Autopilot.h"
#include "game/missions/RoadRoute.h"
#include "game/missions/RouteFollower.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"
#include "game/world/TrafficControl.h"
#include "support/MainSceneTest.h"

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

TEST_F(Follower, TheDriftStyleSlidesThroughTheBendWhereTheOrdinaryOneGrips) {
    if (!CarAssistant::instance->DriftMode) Ui().DriftModeSwitch();
    float drifting[2] = {0, 0}; // seconds: ordinary, drift style
    for (int drift = 0; drift < 2; ++drift) {
        Autopilot::Travel(Vehicle(), line[0], line[1]);
        RouteFollower follower(line);
        RouteFollower::Style style;
        style.drift = drift == 1;
        style.bendSpeed = drift == 1 ? 1.3f : 1.0f;
        style.topSpeed = 90;
        for (float t = 0; t < 40 && !follower.Arrived(); t += SceneHarness::kStep) {
            game.Step();
            follower.Drive(Vehicle(), style);
            if (Vehicle().IsDrifting()) drifting[drift] += SceneHarness::kStep;
        }
        EXPECT_TRUE(follower.Arrived()) << (drift ? "drifting" : "gripping") << " it still gets there";
    }
    EXPECT_GT(drifting[1], 0.5f);
    EXPECT_GT(drifting[1], 2 * drifting[0]) << drifting[0] << " s against " << drifting[1] << " s";
}
