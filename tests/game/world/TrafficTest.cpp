// Traffic cars and their manager on the real physics and the shipped city's road network: lanes,
// target advance, junction changes, the trigger brake, the stuck and upright guards, the 0.4 s
// rule, the ram push and the waypoint draw.
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/scene/CityMarkers.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/vehicle/PlayerCar.h"
#include "game/world/RoadNetworkBuilder.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"
#include "ShippedCity.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <memory>

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

// The shipped road network, a flat ground, the manager, one traffic car from the pool's rig and
// the player's car rig far off.
class Traffic : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the engine has to come before the
    // world, whose initialiser already adds a system to it.
    engine::Engine engine;
    engine::PhysicsWorld* world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    RoadNetworkObjects network;
    TrafficControl* manager = nullptr;
    TrafficCarControl* car = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        RegisterSceneComponentTypes();
        // A fixed seed makes the draws of waypoints and junction ends the same on every run.
        engine::Random::InitState(7);
        network = BuildRoadNetwork(ShippedCity());
        // The triggers give the waypoints colliders, which the zone tests hand to the manager as
        // if they had entered or left.
        AddWaypointTriggers(network);
        GameObject* ground = GameObject::Create("Ground");
        // A box 1 m high centred at -0.5 has its top at y = 0. Its 4000 m sides reach 2000 m each
        // way, so the player's car at 1500, 1500 stands on it too.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({4000, 1, 4000});
        player = BuildPlayerCar({1500, 0.5f, 1500}, 0);
        manager = GameObject::Create("TrafficControl")->AddComponent<TrafficControl>();
        const engine::Json* rig = engine::AssetRegistry::Default().LoadJson("vehicle/TrafficCar.json");
        ASSERT_NE(rig, nullptr);
        GameObject* o = engine::ObjectTree::Build(*rig, "vehicle/TrafficCar.json");
        car = o->GetComponent<TrafficCarControl>();
        ASSERT_NE(car, nullptr);
        // One frame lets the new components start before a test reads the car's body, wheels or
        // steering point.
        engine.Frame(0.02f);
    }

    // A road whose first connect point says so, with at least this many waypoints.
    Transform& RoadWhere(bool twoLanes, float M, int waypoints = 4) {
        // The first match in child order is taken. The distance is compared exactly, which works
        // because the tests ask for whole numbers such as 0, 2 and 4.
        for (Transform* road : network.roads->transform().Children()) {
            auto* start = road->GetChild(0)->gameObject().GetComponent<WaypointConnectPoint>();
            if (start && start->TwoLineWay == twoLanes && start->MoreDistanceToCenter == M && road->ChildCount() >= waypoints)
                return *road;
        }
        // ADD_FAILURE marks the test failed but does not stop it, so some road still has to be
        // returned to keep the reference valid.
        ADD_FAILURE() << "no such road in the shipped city";
        return *network.roads->transform().GetChild(0);
    }
    // The car heading for a waypoint of a road, in a lane, driving forward.
    void Aim(Transform& road, int index, int line) {
        // Target and CurrentWayPoint name the same waypoint, once as an object and once as an
        // index, so they have to be set together.
        car->Target = road.GetChild(index);
        car->CurrentWayPoint = index;
        // In spite of its name this holds the last index, not the count: a road of 5 waypoints
        // gives 4.
        car->CurrentWaypointParentChildCount = road.ChildCount() - 1;
        car->OppositeWay = false;
        car->ComeFromConnector = false;
        // The road's distance from its centre is read at its first waypoint, whichever waypoint
        // the car is heading for.
        const LaneGeometry lane = LaneFor(line, RoadStart(*road.GetChild(0))->MoreDistanceToCenter);
        car->CurrentLine = line;
        car->LineOffset = lane.LineOffset;
        car->MoreDistanceToCenterValue = lane.MoreDistanceToCenterValue;
    }
    // Steps with the car held at a speed (km/h) straight ahead, above the ground, the player (whom
    // the manager follows) beside it.
    void Hold(float kmh, float seconds) {
        auto* body = car->RB;
        // Without gravity a car placed 20 m up stays there, so neither the ground nor a fall
        // changes the speed it is held at.
        body->SetUseGravity(false);
        // The small slack absorbs the rounding of the summed steps: 1.1 s is meant to be 55 steps,
        // and a sum just short of 1.1 would otherwise add another.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            // The velocity is written again before each step, so what the car's own motor and
            // brakes did in the last one is overruled. 40 km/h becomes 11.1 m/s.
            body->SetVelocity(car->transform().Forward() * (kmh / 3.6f));
            player->transform().SetPosition(car->transform().Position() + Vec3(0, 10, 0));
            engine.Frame(0.02f);
        }
    }
    // The body stands high up and far from the car, because the tests pass its collider to the
    // trigger handlers themselves and need just its tag and collider.
    GameObject& Tagged(const char* tag) {
        GameObject* o = GameObject::Create(std::string("Body ") + tag);
        o->SetTag(tag);
        o->transform().SetPosition({1000, 50, 1000});
        o->AddComponent<engine::BoxCollider>();
        return *o;
    }
};

} // namespace

TEST_F(Traffic, LanesLieRightOfTheCentreLineAndTheTargetAdvancesWithinTheirRadius) {
    // The offset is 2.6 m plus 4 m per lane, and the radius is 6 m plus 4 m per lane plus the
    // extra distance. Lane 1 with M 4 gives 6.6 m, 5 m extra and a radius of 6 + 4 + 5 = 15 m.
    struct Case {
        int line;
        float M, offset, extra, radius; // metres
    } cases[] = {{0, 0, 2.6f, 0, 6}, {1, 0, 6.6f, 0, 10}, {0, 2, 2.6f, 2, 8}, {1, 4, 6.6f, 5, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("lane " + std::to_string(c.line) + ", M " + std::to_string(c.M));
        Transform& road = RoadWhere(true, c.M, 5);
        Aim(road, 2, c.line);
        EXPECT_FLOAT_EQ(car->LineOffset, c.offset);
        EXPECT_FLOAT_EQ(car->MoreDistanceToCenterValue, c.extra);

        // The steering point: that far to the right of the waypoint, along its right axis.
        car->transform().SetPosition(road.GetChild(1)->Position());
        // CarMove is what moves the steering point, so it has to run before FollowPoint is read,
        // and again after the direction changes.
        car->CarMove();
        const Transform& target = *road.GetChild(2);
        const Vec3 point = car->FollowPoint->transform().Position();
        // Projecting on the waypoint's right axis leaves the sideways distance alone, so an offset
        // along the road or in height would not show here. Lane 1 with M 4 expects 6.6 + 5 = 11.6
        // m.
        EXPECT_NEAR(glm::dot(point - target.Position(), target.Right()), c.offset + c.extra, 1e-3f);
        // Driving the other way, the lane is on the other side of the centre line.
        car->OppositeWay = true;
        car->CarMove();
        EXPECT_NEAR(glm::dot(car->FollowPoint->transform().Position() - target.Position(), target.Right()), -(c.offset + c.extra), 1e-3f);
        car->OppositeWay = false;

        // Five centimetres to either side of the radius pin the limit down: with a radius of 6 m,
        // 5.95 m moves the target on to waypoint 3 and 6.05 m leaves it at 2.
        for (float d : {c.radius - 0.05f, c.radius + 0.05f}) {
            // Aimed afresh on each pass, since the first one has already moved the target on.
            Aim(road, 2, c.line);
            // The distance is measured from the waypoint itself, not from the lane point beside
            // it, so the car is put straight behind the waypoint.
            car->transform().SetPosition(target.Position() - target.Forward() * d);
            car->TargetControl();
            EXPECT_EQ(car->CurrentWayPoint, d < c.radius ? 3 : 2) << d << " m from the waypoint";
            EXPECT_EQ(car->Target, road.GetChild(car->CurrentWayPoint));
        }
    }
}

TEST_F(Traffic, ACarPlacedOnARoadsFirstWaypointTurnsOffAtItsJunctionAtOnce) {
    Transform& road = RoadWhere(true, 0);
    Aim(road, 0, 0);
    // Forty metres is far outside the 6 m radius of lane 0 on such a road, so it is the index 0
    // that makes the car turn off and not its arrival.
    car->transform().SetPosition(road.GetChild(0)->Position() + Vec3(0, 0, 40));
    car->TargetControl();
    ASSERT_NE(car->Target, nullptr);
    EXPECT_NE(car->Target->Parent(), &road) << "another road end of the junction";
    EXPECT_TRUE(car->ComeFromConnector);
    auto* end = car->Target->gameObject().GetComponent<WaypointConnectPoint>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(car->CurrentConnector, road.GetChild(0)->gameObject().GetComponent<WaypointConnectPoint>()->WaysConnector.get());
    // A road entered at its first waypoint is driven with rising indices, and one entered at its
    // last waypoint is driven the opposite way.
    EXPECT_EQ(car->OppositeWay, !end->FirstWaypoint);
    EXPECT_EQ(car->CurrentWayPoint, car->Target->GetSiblingIndex());
    // The last index has to be that of the new road, or the car would look for the road's end at
    // the wrong waypoint.
    EXPECT_EQ(car->CurrentWaypointParentChildCount, car->Target->Parent()->ChildCount() - 1);
}

TEST_F(Traffic, AOneLaneRoadTakesEveryCarIntoTheInnerLane) {
    // A junction with a one-lane road end and a two-lane one.
    WaypointConnector* junction = nullptr;
    Transform *oneLane = nullptr, *twoLane = nullptr;
    for (Transform* j : network.junctions->transform().Children()) {
        auto* c = j->gameObject().GetComponent<WaypointConnector>();
        Transform *one = nullptr, *two = nullptr;
        // Sorts the ends into one-lane and two-lane. Where a junction has several of a kind the
        // last one stays, which is enough as one of each is needed.
        for (Transform* p : c->ConnectPoint) (RoadStart(*p)->TwoLineWay ? two : one) = p;
        if (one && two) {
            junction = c;
            oneLane = one;
            twoLane = two;
            break;
        }
    }
    ASSERT_NE(junction, nullptr) << "the shipped city has a one-lane road at a junction";
    // Entering each road end from a third road end of the junction (or a stand-in end).
    struct Case {
        Transform* into;
        int lineBefore, lineAfter;
    } cases[] = {{oneLane, 1, 0}, {oneLane, 0, 0}, {twoLane, 1, 1}, {twoLane, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.into->Parent()->gameObject().Name() + " from lane " + std::to_string(c.lineBefore));
        // A road with a single waypoint, made anew for each case so that no connector is carried
        // over from the case before.
        GameObject* from = GameObject::Create("From", &network.roads->transform());
        GameObject::Create("Waypoint 0", &from->transform());
        auto* point = from->transform().GetChild(0)->gameObject().AddComponent<WaypointConnectPoint>();
        point->FirstWaypoint = true;
        // A junction of exactly these two ends, so the draw has one answer.
        auto* only = GameObject::Create("Two ends")->AddComponent<WaypointConnector>();
        // The end the car comes from is not a possible answer, so the draw between these two can
        // give just the road under test.
        only->ConnectPoint = {from->transform().GetChild(0), c.into};
        point->WaysConnector = only;
        car->CurrentLine = c.lineBefore;
        car->ConnectingNewRoad(*from->transform().GetChild(0));
        EXPECT_EQ(car->Target, c.into);
        EXPECT_EQ(car->CurrentLine, c.lineAfter);
        // Lane 0 lies 2.6 m and lane 1 lies 6.6 m from the centre line, so the offset has to be
        // worked out again whenever the lane changes.
        EXPECT_FLOAT_EQ(car->LineOffset, 4.0f * static_cast<float>(c.lineAfter) + 2.6f);
        EXPECT_EQ(car->GasPressed, 1);
    }
}

TEST_F(Traffic, AnyCarInTheTriggerVolumeHoldsTheBrakeUntilTheFirstOneLeaves) {
    Transform& road = RoadWhere(true, 0, 5);
    Aim(road, 3, 0);
    car->transform().SetPosition(road.GetChild(2)->Position());
    GameObject& playerBody = Tagged("Player");
    GameObject& trafficBody = Tagged("TrafficCar");
    GameObject& otherBody = Tagged("Untagged");
    // The torques reach the wheels in CarMove, so it runs before they are read. The pair holds the
    // brake torque first and the motor torque second.
    auto torques = [&] {
        car->CarMove();
        return std::pair{car->Wheels[0]->brakeTorque, car->Wheels[0]->motorTorque};
    };
    // The handlers are called directly, with no physics step in between, so their order is exactly
    // the one written here.
    car->OnTriggerEnter(*otherBody.GetComponent<engine::Collider>());
    EXPECT_EQ(car->GasPressed, 1) << "only players and traffic cars stop it";
    car->OnTriggerEnter(*playerBody.GetComponent<engine::Collider>());
    car->OnTriggerEnter(*trafficBody.GetComponent<engine::Collider>());
    EXPECT_EQ(torques().first, 2e12f);
    EXPECT_EQ(torques().second, 0.0f);
    // GasPressed is a flag and not a count of the bodies inside, so one exit sets it back to 1
    // although two bodies had entered.
    car->OnTriggerExit(*playerBody.GetComponent<engine::Collider>());
    EXPECT_EQ(car->GasPressed, 1) << "the first to leave releases it, the other still inside";
    EXPECT_EQ(torques().first, 0.0f);
}

TEST_F(Traffic, TimeBelowTwoKilometresAnHourAddsUpUntilTheCarIsHandedBack) {
    Transform& road = RoadWhere(true, 0, 5);
    // With a single entry in the list the draw has one outcome, so a car handed back has a known
    // target.
    manager->ActiveWaypointList = {road.GetChild(3)};
    Aim(road, 3, 0);
    car->transform().SetPosition(road.GetChild(2)->Position() + Vec3(0, 20, 0));
    car->transform().SetRotation(road.GetChild(2)->Rotation());
    const int before = manager->Replacements();
    // Two slow seconds are below the limit, and the second at 40 km/h neither adds to them nor
    // clears them. The 1.1 s that follow bring the sum to about 3.1 s, which is past it.
    Hold(1, 2);
    Hold(40, 1);
    EXPECT_EQ(manager->Replacements(), before);
    EXPECT_NEAR(car->SpeedControlTimer, 2, 0.03f) << "kept while the car moved";
    Hold(1, 1.1f);
    EXPECT_EQ(manager->Replacements(), before + 1);
    // The count starts again at the hand-back, which comes shortly before the end of the last
    // hold, so a small remainder has already gathered.
    EXPECT_LT(car->SpeedControlTimer, 0.2f);
}

TEST_F(Traffic, TheUprightGuardFiresPastThirtyDegreesOfPitchOrTwentyOfRoll) {
    Transform& road = RoadWhere(true, 0, 5);
    manager->ActiveWaypointList = {road.GetChild(3)};
    // Angles run from 0 to 360, so 330 is a pitch of -30 and 339 a roll of -21. The limits
    // themselves do not fire. In the last case both guards fire in one CarMove, which makes two
    // re-routes.
    struct Case {
        float pitch, roll; // degrees
        int reRoutes;
    } cases[] = {{30, 0, 0}, {31, 0, 1}, {330, 0, 0}, {329, 0, 1}, {0, 20, 0}, {0, 21, 1}, {0, 340, 0}, {0, 339, 1}, {40, 25, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", roll " + std::to_string(c.roll));
        Aim(road, 3, 0);
        // Twenty metres up and with no frame run in between, the angles read afterwards come from
        // CarMove alone and not from a collision.
        car->transform().SetPosition(road.GetChild(2)->Position() + Vec3(0, 20, 0));
        car->transform().SetEulerAngles({c.pitch, 90, c.roll});
        const int before = manager->Replacements();
        car->CarMove();
        EXPECT_EQ(manager->Replacements() - before, c.reRoutes);
        if (c.reRoutes == 0) continue;
        const Vec3 e = car->transform().EulerAngles();
        // Pitch is expected to be levelled just where it was past its own limit. SignedAngle turns
        // a result such as 359.99 into -0.01, which would otherwise look far from 0.
        EXPECT_NEAR(engine::Mathf::SignedAngle(e.x), c.pitch > 30 && c.pitch < 330 ? 0.0f : engine::Mathf::SignedAngle(c.pitch), 0.01f);
        EXPECT_NEAR(engine::Mathf::SignedAngle(e.z), 0.0f, 0.01f);
        EXPECT_NEAR(e.y, 90, 0.01f) << "the heading is kept";
    }
}

TEST_F(Traffic, ACarLeavingTheZoneIsReplacedOnlyMoreThanFourTenthsOfASecondAfterItsPlacing) {
    Transform& road = RoadWhere(true, 0, 5);
    manager->ActiveWaypointList = {road.GetChild(3)};
    // The trigger event carries the collider of a child object, so the manager has to find its way
    // from the chassis to the car.
    engine::Collider& chassis = *car->transform().Find("Chassis")->gameObject().GetComponent<engine::Collider>();
    // Exactly 0.4 s is still too early, so the comparison is a strict one, and 0.45 s is the first
    // value here that gets the car replaced.
    for (float life : {0.1f, 0.4f, 0.45f, 3.0f}) {
        SCOPED_TRACE(std::to_string(life) + " s after its placing");
        car->CarLifeTime = life;
        // Cleared on each pass, because a replacement sets it and the next check would otherwise
        // pass on the old value.
        car->ComeFromSpawner = false;
        const int before = manager->Replacements();
        manager->OnTriggerExit(chassis);
        EXPECT_EQ(manager->Replacements() - before, life > 0.4f ? 1 : 0);
        EXPECT_EQ(car->ComeFromSpawner, life > 0.4f);
        if (life > 0.4f) {
            // The lifetime starts again with the replacement, which protects the car from being
            // replaced again right after it.
            EXPECT_EQ(car->CarLifeTime, 0.0f);
        }
    }
}

TEST_F(Traffic, RammingPushesBothCarsApartInProportionToThePlayersSpeed) {
    Transform& road = RoadWhere(true, 0, 5);
    const Vec3 at = road.GetChild(2)->Position() + Vec3(0, 0.2f, 0);
    for (float kmh : {0.0f, 36.0f}) {
        SCOPED_TRACE(std::to_string(kmh) + " km/h");
        auto* playerBody = player->GetComponent<engine::RigidBody>();
        auto* carBody = car->RB;
        // Both cars hang 30 m up without gravity, 6 m apart along z, so no contact with the ground
        // or with each other adds to the push.
        player->transform().SetPosition(at + Vec3(0, 30, 0));
        car->transform().SetPosition(at + Vec3(0, 30, 6));
        playerBody->SetUseGravity(false);
        carBody->SetUseGravity(false);
        // The manager follows the player at the end of a frame, and PushAway is called before the
        // next one, so it has to be put in place by hand.
        manager->transform().SetPosition(player->transform().Position());
        playerBody->SetVelocity(Vec3(kmh / 3.6f, 0, 0)); // across, so the push shows along z
        carBody->SetVelocity(Vec3(0));
        manager->PushAway(car->gameObject());
        // The push shows in the velocity once the physics has stepped, so a frame runs between the
        // call and the reading.
        engine.Frame(0.02f);
        // Force over mass times the step: at 36 km/h it is 36 * 8000 = 288000 N for 0.02 s, a gain
        // of 5760 divided by the mass. A standing player gives no push at all.
        const float expected = kmh * 8000 / carBody->Mass() * 0.02f; // m/s gained in one step
        EXPECT_NEAR(carBody->Velocity().z, expected, 0.05f + expected * 0.05f);
        // The player's share is a quarter of the force, 2000 against 8000 per km/h, and it has the
        // same sign along z.
        EXPECT_NEAR(playerBody->Velocity().z, kmh * 2000 / playerBody->Mass() * 0.02f, 0.05f + expected * 0.05f)
            << "the player is pushed the same way";
    }
}

TEST_F(Traffic, AWaypointWithTwoTriggersInTheZoneIsDrawnTwiceAsOften) {
    Transform& road = RoadWhere(true, 0, 5);
    Transform& a = *road.GetChild(1);
    Transform& b = *road.GetChild(3);
    // A second trigger on the same object, beside the one the network setup gave it, so that one
    // waypoint can enter the zone twice.
    auto* second = a.gameObject().AddComponent<engine::BoxCollider>();
    second->SetIsTrigger(true);
    auto trigger = [](Transform& t) -> engine::Collider& { return *t.gameObject().GetComponent<engine::Collider>(); };
    manager->OnTriggerEnter(trigger(a));
    manager->OnTriggerEnter(*second);
    manager->OnTriggerEnter(trigger(b));
    // The list holds an entry for each trigger and not for each waypoint, here a, a and b. That
    // repetition is what weights the draw.
    ASSERT_EQ(manager->ActiveWaypointList.size(), 3u);
    std::map<Transform*, int> drawn;
    for (int i = 0; i < 3000; ++i) {
        manager->TrafficCarChangeRoute(car->transform());
        ++drawn[car->Target];
    }
    // Two entries of three make 2000 of 3000 draws. The standard deviation is about 26, so a
    // margin of 120 leaves chance little room and still rules out an even 1500 to 1500.
    EXPECT_NEAR(drawn[&a], 2000, 120);
    EXPECT_NEAR(drawn[&b], 1000, 120);
    // One of the two leaving takes one entry away; the other keeps the waypoint listed.
    manager->OnTriggerExit(*second);
    EXPECT_EQ(std::count(manager->ActiveWaypointList.begin(), manager->ActiveWaypointList.end(), &a), 1);
}

TEST_F(Traffic, WithNoWaypointNearARerouteLeavesTheCarWhereItIs) {
    Transform& road = RoadWhere(true, 0, 5);
    Aim(road, 3, 1);
    // The road's waypoints still exist, but the draw is made from this list, and an empty one
    // gives the manager nothing to pick.
    manager->ActiveWaypointList.clear();
    manager->TrafficCarChangeRoute(car->transform());
    EXPECT_FALSE(car->ComeFromSpawner);
    EXPECT_EQ(car->Target, road.GetChild(3));
    // A re-route that found no waypoint is not counted, so the counter tells how many cars were
    // really sent elsewhere.
    EXPECT_EQ(manager->Replacements(), 0);
}

TEST_F(Traffic, AJunctionWithNoOtherRoadEndHandsTheCarBackInsteadOfDrawingForever) {
    Transform& road = RoadWhere(true, 0, 5);
    manager->ActiveWaypointList = {road.GetChild(3)};
    GameObject* from = GameObject::Create("Lone road", &network.roads->transform());
    Transform& end = GameObject::Create("Waypoint 0", &from->transform())->transform();
    auto* point = end.gameObject().AddComponent<WaypointConnectPoint>();
    point->FirstWaypoint = true;
    auto* lone = GameObject::Create("One end")->AddComponent<WaypointConnector>();
    // The end the car comes from is the junction's only one. A draw repeated until it gives
    // another end would not finish here.
    lone->ConnectPoint = {&end};
    point->WaysConnector = lone;
    car->ConnectingNewRoad(end);
    // The way out is the manager's ordinary re-route, so it counts as a replacement and takes the
    // target from the active list.
    EXPECT_EQ(manager->Replacements(), 1);
    EXPECT_EQ(car->Target, road.GetChild(3));
    EXPECT_FALSE(car->ComeFromConnector);
}

// A car being put down waits for a clear spot: standing on the player or on another traffic car it
// is sent to another waypoint instead, and put down there once that one is clear.
TEST_F(Traffic, ACarIsNeverPutDownOnAnotherCar) {
    const engine::Json* rig = engine::AssetRegistry::Default().LoadJson("vehicle/TrafficCar.json");
    GameObject* other = engine::ObjectTree::Build(*rig, "vehicle/TrafficCar.json");
    Transform& road = RoadWhere(true, 0, 6);
    for (GameObject* blocker : {player, other}) {
        SCOPED_TRACE(blocker->Name());
        Aim(road, 2, 0);
        // CarMove is used here to learn where the car would be put down, so the blocker can be set
        // on that very spot.
        car->CarMove(); // the steering point beside waypoint 2
        const Vec3 spot = car->FollowPoint->transform().Position();
        blocker->transform().SetPositionAndRotation(spot + Vec3(0, 0.6f, 1.5f), car->FollowPoint->transform().Rotation());
        // Far from the road, so that a car still more than 100 m from the spot afterwards was
        // clearly not put down.
        car->transform().SetPosition({1200, 5, 1200});
        engine.Frame(0.02f); // the physics world sees them there

        manager->ActiveWaypointList = {road.GetChild(4)};
        // The frame above ran the car's own update as well, which may have changed its target, so
        // it is aimed at waypoint 2 once more.
        Aim(road, 2, 0);
        // This flag marks a car that is still to be put down. It stays set while the spot is taken
        // and is cleared by the placing.
        car->ComeFromSpawner = true;
        const int before = manager->Replacements();
        car->TargetControl();
        EXPECT_GT(glm::distance(car->transform().Position(), spot), 100.0f) << "not put down on it";
        EXPECT_EQ(manager->Replacements() - before, 1) << "sent elsewhere";
        ASSERT_EQ(car->Target, road.GetChild(4));
        EXPECT_TRUE(car->ComeFromSpawner);

        // The second call finds the new target clear and puts the car down. The lane lies 2.6 m
        // beside the waypoint, well within the 8 m allowed below.
        car->TargetControl();
        EXPECT_FALSE(car->ComeFromSpawner);
        EXPECT_LT(glm::distance(car->transform().Position(), road.GetChild(4)->Position()), 8.0f) << "put down at the clear one";
        // The blocker is taken away before the next pass, the two of them to places 20 m apart,
        // and the frame lets the physics world see it gone.
        blocker->transform().SetPosition({1500, 0.5f, 1300 + (blocker == player ? 0.0f : 20.0f)});
        engine.Frame(0.02f);
    }
}

// Cars arriving at a crossing at once, or one close behind another, each with its brake zone on
// another: all of them get through, none stands braked for a car that waits for it until the
// stuck guard hands them back.
TEST_F(Traffic, CarsMeetingAtAJunctionAllGetThrough) {
    const engine::Json* rig = engine::AssetRegistry::Default().LoadJson("vehicle/TrafficCar.json");
    std::vector<TrafficCarControl*> pool{car};
    for (int i = 0; i < 3; ++i) pool.push_back(engine::ObjectTree::Build(*rig, "vehicle/TrafficCar.json")->GetComponent<TrafficCarControl>());
    engine.Frame(0.02f); // they start
    const auto road = [&](const char* name) -> Transform& { return *network.roads->transform().Find(name); };
    const Vec3 junction = road("Central Avenue 2").GetChild(0)->Position(); // a crossing of four road ends
    struct Arrival {
        const char* road;
        bool atLast;  // towards the road's last waypoint, or its first
        float metres; // from the junction
    };
    // In the last case both cars come along the same road, 14 m and 20 m from the junction, so the
    // second follows 6 m behind the first.
    struct Case {
        const char* name;
        std::vector<Arrival> cars;
    } cases[] = {
        {"two crossing", {{"Market Street 3", true, 14}, {"Central Avenue 1", true, 14}}},
        {"three", {{"Market Street 3", true, 14}, {"Central Avenue 1", true, 14}, {"Central Avenue 2", false, 14}}},
        {"one close behind another", {{"Central Avenue 1", true, 14}, {"Central Avenue 1", true, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded again for each case, so its draws do not depend on how many the case before it
        // used up.
        engine::Random::InitState(7);
        manager->ActiveWaypointList = {road("Dock Street 1").GetChild(3)}; // far off: a car handed back goes there
        // A kinematic player does not fall, so it stays above the crossing and keeps the manager's
        // zone there for the whole case.
        player->GetComponent<engine::RigidBody>()->SetIsKinematic(true);
        player->transform().SetPosition(junction + Vec3(0, 40, 0));
        for (size_t i = 0; i < pool.size(); ++i) {
            TrafficCarControl& t = *pool[i];
            // Each car first goes to a parking place of its own, 20 m from the next, and its
            // speed, slow time and brake state from the previous case are cleared.
            t.transform().SetPositionAndRotation({1200 + 20.0f * static_cast<float>(i), 5, 1200}, engine::Quat(1, 0, 0, 0));
            t.RB->SetVelocity(Vec3(0));
            t.RB->SetAngularVelocity(Vec3(0));
            t.SpeedControlTimer = 0;
            t.GasPressed = 1;
            t.gameObject().SetActive(i < c.cars.size()); // the others out of the way
            if (i >= c.cars.size()) continue;
            const Arrival& a = c.cars[i];
            Transform& r = road(a.road);
            const int end = a.atLast ? r.ChildCount() - 1 : 0;
            // The direction of arrival runs from the neighbouring waypoint to the end one: from
            // the last but one for the road's last waypoint, and from waypoint 1 for its first.
            Vec3 along = r.GetChild(end)->Position() - r.GetChild(a.atLast ? end - 1 : 1)->Position();
            along = glm::normalize(Vec3(along.x, 0, along.z));
            const LaneGeometry lane = LaneFor(0, RoadStart(*r.GetChild(0))->MoreDistanceToCenter);
            // The right-hand side of a level heading: driving along +z (0, 0, 1) gives +x (1, 0,
            // 0). It is normalized because the heading is.
            const Vec3 right(along.z, 0, -along.x);
            t.transform().SetPositionAndRotation(r.GetChild(end)->Position() - along * a.metres +
                                                     right * (lane.LineOffset + lane.MoreDistanceToCenterValue),
                                                 engine::LookRotation(along));
            t.Target = r.GetChild(end);
            t.CurrentWayPoint = end;
            t.CurrentWaypointParentChildCount = r.ChildCount() - 1;
            t.OppositeWay = !a.atLast;
            t.ComeFromConnector = false;
            t.CurrentLine = 0;
            t.LineOffset = lane.LineOffset;
            t.MoreDistanceToCenterValue = lane.MoreDistanceToCenterValue;
        }
        const int before = manager->Replacements();
        // Through means on another road, done with the connector and more than 15 m away. A car
        // that has merely picked its next road while still standing in the crossing does not
        // count.
        const auto through = [&](const TrafficCarControl& t, const Arrival& a) {
            return t.Target->Parent() != &road(a.road) && !t.ComeFromConnector &&
                   glm::distance(t.transform().Position(), junction) > 15;
        };
        const auto allThrough = [&] {
            for (size_t i = 0; i < c.cars.size(); ++i)
                if (!through(*pool[i], c.cars[i])) return false;
            return true;
        };
        // At most 600 steps of 0.02 s, which is 12 s. That is long enough for the stuck guard to
        // hand back a car that stays braked, and such a hand-back fails the next check.
        for (int step = 0; step < 600 && !allThrough(); ++step) engine.Frame(0.02f);
        EXPECT_EQ(manager->Replacements(), before) << "none handed back for standing";
        for (size_t i = 0; i < c.cars.size(); ++i)
            EXPECT_TRUE(through(*pool[i], c.cars[i])) << "car " << i << " from " << c.cars[i].road;
    }
}

// The guards a placing step runs may send the car elsewhere at that very step: it is then put down
// beside the new target or not yet, never beside the old one heading for the new (it would cut
// across the blocks to it).
TEST_F(Traffic, ACarIsPutDownBesideItsOwnTargetWhenAGuardFiresAsItIsPlaced) {
    Transform& road = RoadWhere(true, 0, 6);
    // Each case sets up one guard: 2.999 s of slow time is just short of the limit, so the next
    // slow step goes over it, and a pitch of 45 degrees is past the 30 allowed.
    struct Case {
        const char* guard;
        float slowSeconds; // already counted below 2 km/h
        float pitch;       // degrees
    } cases[] = {{"stuck", 2.999f, 0}, {"upright", 0, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guard);
        manager->ActiveWaypointList = {road.GetChild(4)};
        Aim(road, 1, 0);
        car->transform().SetPositionAndRotation({1200, 5, 1200}, engine::EulerToQuat({c.pitch, 0, 0}));
        car->SpeedControlTimer = c.slowSeconds;
        car->ComeFromSpawner = true;
        car->TargetControl();
        if (car->ComeFromSpawner) car->TargetControl(); // sent elsewhere: put down there
        ASSERT_FALSE(car->ComeFromSpawner);
        // Beside its target, on the side of its direction, or beside the waypoint before it (the
        // target moves on once the car is near).
        ASSERT_EQ(car->Target->Parent(), &road);
        // The waypoint just passed has the lower index when driving forward and the higher one
        // when driving the opposite way.
        const int back = car->OppositeWay ? 1 : -1;
        float nearest = 1e9f;
        for (int i : {car->CurrentWayPoint, car->CurrentWayPoint + back}) {
            // The waypoint before the first or after the last does not exist, so the index is held
            // within the road.
            const Transform& w = *road.GetChild(std::clamp(i, 0, road.ChildCount() - 1));
            // The lane is on the right going forward and on the left going the other way. The road
            // was chosen with M 0, so there is no extra distance to add.
            const Vec3 lane = w.Position() + w.Right() * (car->OppositeWay ? -car->LineOffset : car->LineOffset);
            nearest = std::min(nearest, glm::distance(car->transform().Position(), lane));
        }
        EXPECT_LT(nearest, 1.5f) << "heading for waypoint " << car->CurrentWayPoint;
    }
}

// A car off its lane, however straight it heads for its lane point, stays on its wheels: gliding
// it would go straight through whatever stands between.
TEST_F(Traffic, OnlyACarOnItsLaneGlides) {
    // The player is kept 150 m above the car, beyond these 70 m, and is later brought to 10 m,
    // well within them.
    manager->WheelsDistance = 70;
    manager->DistantSpeed = 40;
    Transform& road = RoadWhere(true, 0, 6);
    for (float aside : {0.0f, 8.0f}) { // metres to the right of its lane
        SCOPED_TRACE(std::to_string(aside) + " m off its lane");
        Aim(road, 3, 0);
        car->CarMove(); // the steering point beside waypoint 3
        const Transform& follow = car->FollowObj->transform();
        const Vec3 lane = car->FollowPoint->transform().Position();
        // The car starts 35 m before its lane point, measured along the road, and in the second
        // case 8 m to the side as well.
        const Vec3 at = lane - follow.Forward() * 35.0f + follow.Right() * aside;
        // In both cases the car looks straight at the lane point, so its heading towards that
        // point cannot tell them apart. From 8 m aside over 35 m it stands about 13 degrees across
        // the lane.
        car->transform().SetPositionAndRotation(at, engine::LookRotation(lane - at));
        car->RB->SetVelocity(Vec3(0));
        car->CarLifeTime = 0;
        for (float t = 0; t < 1.6f; t += 0.02f) {
            player->transform().SetPosition(car->transform().Position() + Vec3(0, 150, 0));
            engine.Frame(0.02f);
        }
        EXPECT_EQ(car->Distant(), aside == 0);
        player->transform().SetPosition(car->transform().Position() + Vec3(0, 10, 0)); // back on its wheels
        engine.Frame(0.02f);
        engine.Frame(0.02f); // the manager follows the player at the frame's end
        ASSERT_FALSE(car->Distant());
    }
}

TEST_F(Traffic, AFarCarGlidesAlongItsLaneOffItsWheelsAndTakesThemBackWhenThePlayerComesNear) {
    manager->WheelsDistance = 70;
    manager->DistantSpeed = 40;
    Transform& road = RoadWhere(true, 0, 6);
    // An early waypoint of the road leaves several ahead, so the target can move on while the car
    // glides.
    manager->ActiveWaypointList = {road.GetChild(1)};
    manager->TrafficCarChangeRoute(car->transform());
    // The player is moved before every frame, so its distance from the car stays the same while
    // the car drives.
    const auto drive = [&](float seconds, const Vec3& player_from_car) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            player->transform().SetPosition(car->transform().Position() + player_from_car);
            engine.Frame(0.02f);
        }
    };
    // Counts the enabled wheel colliders, each adding 1, so 0 means the car is off its wheels and
    // 4 that it has all of them back.
    const auto wheelsOn = [&] {
        int on = 0;
        for (const engine::WheelCollider* w : car->gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) on += w->Enabled();
        return on;
    };
    const Vec3 far(0, 150, 0), near(0, 10, 0);

    // Three seconds cover being put down, settling on the wheels and the change to gliding.
    drive(3, far);
    ASSERT_TRUE(car->Distant()) << "settled on its wheels first";
    EXPECT_TRUE(car->RB->IsKinematic());
    EXPECT_EQ(wheelsOn(), 0);
    const Transform* target = car->Target;
    drive(3, far);
    EXPECT_NE(car->Target, target) << "the target advances as on wheels";
    const Vec3 at = car->transform().Position();
    const Vec3 lane = car->FollowPoint->transform().Position();
    // Measured across the road, so how far ahead the steering point lies makes no difference.
    EXPECT_LT(std::abs(glm::dot(at - lane, car->FollowObj->transform().Right())), 1.5f) << "on its lane";

    drive(0.04f, near); // the manager follows the player at the frame's end
    EXPECT_FALSE(car->Distant());
    EXPECT_FALSE(car->RB->IsKinematic());
    EXPECT_EQ(wheelsOn(), 4);
    const Vec3 handed = car->transform().Position();
    EXPECT_NEAR(handed.y, at.y, 0.1f) << "no jump";
    // Two frames at 40 km/h cover about 0.44 m, so a metre allows for the driving but not for a
    // jump.
    EXPECT_LT(glm::distance(handed, at), 1.0f) << "no jump";
    // The glide speed is in km/h and the body's velocity in m/s, so 40 has to arrive as about
    // 11.1.
    EXPECT_NEAR(glm::length(car->RB->Velocity()), 40 / 3.6f, 0.5f) << "its speed handed over";
    drive(1, near);
    EXPECT_GT(car->TrafficCarSpeed, 20.0f) << "driving on on its wheels";
    EXPECT_LT(std::abs(engine::Mathf::SignedAngle(car->transform().EulerAngles().z)), 5.0f);
}
