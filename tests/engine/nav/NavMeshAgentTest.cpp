/*
 * Runs NavMeshAgent components on the L-shaped ground with a NavMeshSystem in the engine, and
 * checks how they drive. An agent takes its place on the mesh when it is switched on, then
 * SetDestination gives it a path, and each frame moves it within its speed, turn and acceleration
 * limits until the path is gone. The tests step fixed frames and judge by position, velocity and
 * remaining distance. The route limits come from the same settings the fixture gives to each
 * agent.
 */
#include "TestGround.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace {

using namespace navtest;

constexpr float kDt = 0.02f;

class NavMeshAgentTest : public ::testing::Test {
protected:
    // The engine takes over the system, which in turn owns the mesh. A new one is built for each
    // test.
    NavMeshAgentTest() { engine.AddSystem(std::make_unique<NavMeshSystem>(LoadLAndIsland())); }

    NavMeshAgent* MakeAgent(const Vec3& at, float yaw = 0.0f) {
        GameObject* o = GameObject::Create("racer");
        // The pose has to be set before AddComponent, which switches the agent on and snaps it
        // onto the mesh from where it stands.
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->speed = 10.0f;
        agent->angularSpeed = 90.0f;
        agent->acceleration = 20.0f;
        return agent;
    }

    // Steps frames until the agent has no path or the time runs out; returns the time taken.
    float DriveUntilArrived(NavMeshAgent* agent, float limit) {
        // Returns at once with 0 when there is no path; a result at or above the limit means it
        // did not arrive in time.
        float t = 0.0f;
        while (agent->HasPath() && t < limit) {
            engine.Frame(kDt);
            t += kDt;
        }
        return t;
    }

    Engine engine;
};

// Distance on the ground plane; height is left out because the mesh surface may lie a little off y
// = 0.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST_F(NavMeshAgentTest, SwitchingOnSnapsOntoTheMeshAndOffLeavesIt) {
    NavMeshAgent* agent = MakeAgent({5, 1.5f, 5});
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->transform().Position().y, 0.0f, 0.3f);

    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({95, 0, 95}));
    // x = 150 lies in the gap between the L, which ends at 100, and the island, which starts at
    // 200.
    agent->transform().SetPosition({150, 0, 50});
    agent->SetEnabled(true);
    EXPECT_FALSE(agent->IsOnNavMesh()) << "nothing to snap onto out there";
    EXPECT_FALSE(agent->SetDestination({95, 0, 95}));
    // An agent that found no mesh must not be moved by the system, so the position is compared
    // exactly.
    engine.Frame(kDt);
    EXPECT_EQ(agent->transform().Position(), Vec3(150, 0, 50));

    // Moving the object is not enough to get back: the agent looks for the mesh again when it is
    // switched on.
    agent->SetEnabled(false);
    agent->transform().SetPosition({50, 0, 5});
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(Flat(agent->transform().Position(), {50, 0, 5}), 0.01f);
}

TEST_F(NavMeshAgentTest, DrivesRoundTheCornerWithinItsLimitsAndStopsAtTheDestination) {
    NavMeshAgent* agent = MakeAgent({5, 0, 5}, 180.0f); // facing away from the route
    ASSERT_TRUE(agent->SetDestination({95, 0, 95}));
    ASSERT_TRUE(agent->HasPath());
    const std::vector<Vec3> corners = agent->PathCorners();
    ASSERT_GE(corners.size(), 3u);
    EXPECT_EQ(corners.front(), agent->transform().Position());
    EXPECT_LT(Flat(corners.back(), {95, 0, 95}), 0.01f);
    const float route = agent->RemainingDistance();
    // From (5, 5) to the turn near (91.5, 8.5) and on to (95, 95) is about 87 + 87 m.
    EXPECT_NEAR(route, 175.0f, 5.0f) << "two legs of about 90 m, the corner cut";

    Transform& t = agent->transform();
    float time = 0.0f, yaw = t.EulerAngles().y;
    Vec3 velocity = agent->Velocity();
    while (agent->HasPath() && time < 60.0f) {
        engine.Frame(kDt);
        time += kDt;
        // DeltaAngle takes the short way, so passing from 359 to 1 degree counts as 2. The limit
        // is 90 * 0.02 = 1.8 degrees a frame.
        const float turned = std::abs(Mathf::DeltaAngle(yaw, t.EulerAngles().y));
        ASSERT_LE(turned, agent->angularSpeed * kDt + 1e-3f) << "at " << time << " s";
        ASSERT_LE(glm::length(agent->Velocity()), agent->speed + 1e-3f);
        if (agent->HasPath()) { // arriving, it stops from walking pace at once
            // At most 20 * 0.02 = 0.4 m/s of change per frame, in direction as well as in speed.
            ASSERT_LE(glm::length(agent->Velocity() - velocity), agent->acceleration * kDt + 1e-3f) << "at " << time << " s";
        }
        ASSERT_TRUE(InsideL(t.Position())) << t.Position().x << ", " << t.Position().z;
        yaw = t.EulerAngles().y;
        velocity = agent->Velocity();
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(Flat(t.Position(), {95, 0, 95}), 0.1f);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    // Route time at full speed, plus the time lost speeding up and braking.
    const float expected = route / agent->speed + agent->speed / agent->acceleration;
    EXPECT_GT(time, expected - 0.2f);
    EXPECT_LT(time, expected * 1.1f);
    EXPECT_NEAR(Mathf::DeltaAngle(t.EulerAngles().y, 0.0f), 0.0f, 1.0f) << "faces up the second leg";
}

TEST_F(NavMeshAgentTest, ResetPathBrakesToAStop) {
    NavMeshAgent* agent = MakeAgent({5, 0, 5}, 90.0f);
    ASSERT_TRUE(agent->SetDestination({95, 0, 5}));
    // Two seconds: full speed takes only 0.5 s, and the end is still far enough away that braking
    // has not begun.
    for (int i = 0; i < 100; ++i) engine.Frame(kDt);
    const float before = agent->transform().Position().x;
    EXPECT_NEAR(glm::length(agent->Velocity()), agent->speed, 0.01f);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(agent->PathCorners().empty());
    // Braking from 10 m/s at 20 m/s2 takes 0.5 s, half of these 50 frames, and covers 100 / 40 =
    // 2.5 m.
    for (int i = 0; i < 50; ++i) engine.Frame(kDt);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    const float braking = agent->speed * agent->speed / (2.0f * agent->acceleration);
    EXPECT_NEAR(agent->transform().Position().x - before, braking, 0.5f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndKeepsGoingToTheDestination) {
    NavMeshAgent* agent = MakeAgent({5, 0, 5});
    ASSERT_TRUE(agent->SetDestination({95, 0, 95}));
    ASSERT_TRUE(agent->Warp({95, 0, 60}));
    EXPECT_LT(Flat(agent->transform().Position(), {95, 0, 60}), 0.01f);
    EXPECT_TRUE(agent->HasPath());
    // The path is worked out anew from the landing point: z from 60 to 95 is 35 m.
    EXPECT_NEAR(agent->RemainingDistance(), 35.0f, 0.5f);
    DriveUntilArrived(agent, 20.0f);
    EXPECT_LT(Flat(agent->transform().Position(), {95, 0, 95}), 0.1f);
    EXPECT_FALSE(agent->Warp({150, 0, 50})) << "off the mesh";
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationEndsAsCloseAsTheMeshAllows) {
    NavMeshAgent* agent = MakeAgent({80, 0, 5});
    // The island is on the mesh, so the call succeeds even though the path can only lead to the
    // right edge of the L.
    ASSERT_TRUE(agent->SetDestination({210, 0, 10}));
    DriveUntilArrived(agent, 30.0f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(InsideL(agent->transform().Position()));
    // The walkable area ends about 1.5 m inside the ground's edge at x = 100.
    EXPECT_GT(agent->transform().Position().x, 97.0f);
    EXPECT_FALSE(agent->SetDestination({150, 0, 50})) << "not near the mesh at all";
}

TEST_F(NavMeshAgentTest, StandsStillWhileTimeIsStoppedAndCopiesItsSettings) {
    NavMeshAgent* agent = MakeAgent({5, 0, 5});
    agent->speed = 17.0f;
    ASSERT_TRUE(agent->SetDestination({95, 0, 5}));
    Time::SetTimeScale(0.0f);
    // The path exists but no game time passes, so the agent must not creep forward.
    for (int i = 0; i < 10; ++i) engine.Frame(kDt);
    EXPECT_LT(Flat(agent->transform().Position(), {5, 0, 5}), 0.01f);
    Time::SetTimeScale(1.0f);

    GameObject* copy = Instantiate(agent->gameObject());
    auto* copied = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->speed, 17.0f);
    // The copy finds its own place on the mesh; the path of the original is not part of the copied
    // settings.
    EXPECT_TRUE(copied->IsOnNavMesh());
    EXPECT_FALSE(copied->HasPath());
}

} // namespace
