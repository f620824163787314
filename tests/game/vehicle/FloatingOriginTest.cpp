// The floating origin on the real physics: a re-centred world must play on as if nothing moved.
#include "engine/core/Engine.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/DriveScene.h"
#include "game/vehicle/FloatingOrigin.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

// Counts the trigger's events, with the frame each came in.
struct TriggerLog : engine::Component {
    // Both pointers lead to locals of Drive and the handlers use them unchecked, so they must be
    // set before the first physics step that could report a contact.
    std::vector<std::string>* events = nullptr;
    int* frame = nullptr;
    void OnTriggerEnter(engine::Collider&) override { events->push_back("enter " + std::to_string(*frame)); }
    void OnTriggerExit(engine::Collider&) override { events->push_back("exit " + std::to_string(*frame)); }
};

// A flat walkable square of the given half size around (x, z), as a navigation mesh.
std::unique_ptr<engine::NavMesh> FlatMesh(float x, float z, float half) {
    const std::vector<float> v = {x - half, 0, z - half, x + half, 0, z - half, x + half, 0, z + half, x - half, 0, z + half};
    // Two triangles share the diagonal from corner 0 to corner 2. Their winding makes the normals
    // point up: (v2 - v0) × (v1 - v0) lies along +y. Reversed indices would turn the square face
    // down.
    const std::vector<int> i = {0, 2, 1, 0, 3, 2};
    std::vector<std::uint8_t> file;
    std::string error;
    // The mesh goes through the file format and back, so the walker uses the same loading path as
    // a mesh read from disk. An empty list is passed for the third input.
    EXPECT_TRUE(engine::BuildNavMeshFile(v, i, {}, file, error)) << error;
    auto mesh = engine::NavMesh::FromFileData(file, "flat.bin", error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// What one run leaves behind for comparison. Scene coordinates jump at a shift, so two runs can
// only be matched point by point in city coordinates.
struct Trace {
    std::vector<Vec3> car, agent; // city coordinates, every 10 frames
    std::vector<Vec3> drawn;      // where the car is drawn, in city coordinates, every frame
    std::vector<std::string> triggerEvents;
    int shifts = 0;
};

// Drives the player's car at full throttle through a trigger for 6 s, with a walker heading the
// same way on a navigation mesh; the origin follows the car when threshold > 0.
Trace Drive(float threshold) {
    TestProfile profile;
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.RegisterScene(2, "drive", BuildDriveScene);
    engine.LoadSceneNow(2);
    engine::VehicleController* car = engine::VehicleController::Player();
    EXPECT_NE(car, nullptr);
    // ASSERT_NE cannot be used here, because it returns nothing from a function that must return a
    // Trace; the early return stops a missing car from being dereferenced.
    if (!car) return {};
    for (int i = 0; i < 25; ++i) engine.Frame(0.02f); // settle on the springs
    const Vec3 start = car->transform().Position();
    const Vec3 ahead = car->transform().Forward();

    // Laid around the settled car. The walker's goal is 100 m ahead and 6 m aside, about 100.2 m
    // from the centre, and so lies inside the half size of 150 m.
    engine.AddSystem(std::make_unique<engine::NavMeshSystem>(FlatMesh(start.x, start.z, 150.0f)));
    engine::GameObject* walker = engine::GameObject::Create("walker");
    // Swapping x and z and negating one turns the heading by 90 degrees on the ground: (0, 0, 1)
    // becomes (1, 0, 0). Six metres aside is outside the gate, which reaches 4 m to either side.
    walker->transform().SetPosition(start + Vec3(ahead.z, 0, -ahead.x) * 6.0f);
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4.0f;
    // At 4 m/s the walker covers at most 24 m in the 6 s, so it is still under way when the run
    // ends and shifts meet it in the middle of its path.
    EXPECT_TRUE(agent->SetDestination(walker->transform().Position() + ahead * 100.0f));

    Trace trace;
    int frame = 0;
    engine::GameObject* gate = engine::GameObject::Create("gate");
    // Turned like the car and 6 m deep, the gate spans 27 to 33 m ahead of the start.
    gate->transform().SetPosition(start + ahead * 30.0f + Vec3(0, 1, 0));
    gate->transform().SetRotation(car->transform().Rotation());
    auto* box = gate->AddComponent<engine::BoxCollider>();
    box->SetSize({8, 4, 6});
    box->SetIsTrigger(true);
    auto* log = gate->AddComponent<TriggerLog>();
    log->events = &trace.triggerEvents;
    log->frame = &frame;

    // The component is left out altogether for the still run, which makes that run a baseline
    // without any shifting.
    if (threshold > 0) car->gameObject().AddComponent<FloatingOrigin>()->threshold = threshold;
    car->gasInput = 1.0f;
    car->handbrakeInput = 0.0f;
    // The loop counts in the outer variable, since the trigger log reads it through its pointer. A
    // counter declared in the loop would leave every event stamped with frame 0.
    for (frame = 0; frame < 300; ++frame) {
        engine.Frame(0.02f);
        // Column 3 of the matrix is the translation. It is recorded every frame, because a drawn
        // position that lags a shift by a single frame could slip between the samples taken every
        // tenth frame.
        trace.drawn.push_back(engine::WorldOrigin::ToCity(Vec3(engine::RigidBody::RenderMatrix(car->transform())[3])));
        if (frame % 10 == 0) {
            trace.car.push_back(engine::WorldOrigin::ToCity(car->transform().Position()));
            trace.agent.push_back(engine::WorldOrigin::ToCity(walker->transform().Position()));
        }
    }
    trace.shifts = engine::WorldOrigin::ShiftCount();
    return trace;
}

TEST(FloatingOrigin, ACarAWalkerAndATriggerPlayOnAsIfTheWorldHadNotMoved) {
    const Trace still = Drive(0.0f);
    // With 15 m between shifts, a drive of more than 45 m has room for the three expected below.
    const Trace shifted = Drive(15.0f);
    EXPECT_EQ(still.shifts, 0);
    EXPECT_GE(shifted.shifts, 3) << "the drive crosses the threshold several times";
    ASSERT_EQ(still.car.size(), shifted.car.size());
    // More than 45 m also puts the car well past the far side of the gate at 33 m, so an exit
    // event is due.
    EXPECT_GT(glm::distance(still.car.front(), still.car.back()), 45.0f) << "the car drove through the gate";
    for (size_t i = 0; i < still.car.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(glm::distance(still.car[i], shifted.car[i]), 0.05f);
        EXPECT_LT(glm::distance(still.agent[i], shifted.agent[i]), 0.01f);
    }
    for (size_t i = 0; i < still.drawn.size(); ++i)
        EXPECT_LT(glm::distance(still.drawn[i], shifted.drawn[i]), 0.1f) << "drawn where it is, frame " << i;
    ASSERT_EQ(still.triggerEvents.size(), 2u) << "the car entered the gate and left it";
    // The strings hold frame numbers, so a shift that repeats an event, drops one or delays it by
    // a frame fails here.
    EXPECT_EQ(shifted.triggerEvents, still.triggerEvents);
}

class OriginRules : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the engine has to come first, and
    // eye before the component added to it.
    engine::Engine engine;
    engine::PhysicsWorld* world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::GameObject* eye = engine::GameObject::Create("eye");
    FloatingOrigin* origin = eye->AddComponent<FloatingOrigin>();

    // Without gravity the body hangs at rest where it is put, so it can fall asleep without a
    // floor.
    engine::RigidBody* Body(const Vec3& at) {
        engine::GameObject* o = engine::GameObject::Create("body");
        o->transform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>();
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        return body;
    }
};

TEST_F(OriginRules, TheWorldMovesOnlyPastTheThresholdAndNeverInHeight) {
    engine::GameObject* other = engine::GameObject::Create("other");
    other->transform().SetPosition({10, 3, 10});
    engine::GameObject* child = engine::GameObject::Create("child", &other->transform());
    child->transform().SetLocalPosition({1, 0, 0});

    // On the ground 60 and 80 give exactly 100, which is not past the threshold. With the height
    // of 5 the distance would be 100.12, so this also shows that height does not count.
    eye->transform().SetPosition({60, 5, 80}); // exactly 100 away
    engine.Frame(0.02f);
    EXPECT_EQ(engine::WorldOrigin::ShiftCount(), 0);
    EXPECT_EQ(eye->transform().Position(), Vec3(60, 5, 80));

    // One metre more gives √(61² + 80²) = 100.6 and the world shifts by (-61, 0, -80): the other
    // object goes from (10, 3, 10) to (-51, 3, -70).
    eye->transform().SetPosition({61, 5, 80});
    engine.Frame(0.02f);
    EXPECT_EQ(engine::WorldOrigin::ShiftCount(), 1);
    EXPECT_EQ(eye->transform().Position(), Vec3(0, 5, 0));
    EXPECT_EQ(other->transform().Position(), Vec3(-51, 3, -70));
    EXPECT_EQ(child->transform().LocalPosition(), Vec3(1, 0, 0)) << "children move with their roots";
    EXPECT_EQ(engine::WorldOrigin::Offset(), Vec3(61, 0, 80));
    EXPECT_EQ(engine::WorldOrigin::ToCity(other->transform().Position()), Vec3(10, 3, 10));
    EXPECT_EQ(engine::WorldOrigin::FromCity({10, 3, 10}), Vec3(-51, 3, -70));
}

TEST_F(OriginRules, WorldSpaceParticlesMoveAlongAndKeepTheirState) {
    struct Case {
        engine::SimulationSpace space;
        bool paused;
        Vec3 expected;
    };
    // World-space particles hold scene positions and must be moved themselves: 100 - 200 = -100
    // and 0 - 200 = -200. Local ones are relative to their object, so their numbers stay.
    for (const Case& c : {Case{engine::SimulationSpace::World, false, {-100, 2, -200}},
                          Case{engine::SimulationSpace::World, true, {-100, 2, -200}},
                          Case{engine::SimulationSpace::Local, false, {100, 2, 0}}}) {
        engine::GameObject* o = engine::GameObject::Create("smoke");
        auto* smoke = o->AddComponent<engine::ParticleSystem>();
        smoke->simulationSpace = c.space;
        // Nothing is emitted and the one particle lives 100 s, so the count and index 0 below
        // refer to it.
        smoke->emissionRate = 0;
        engine::Particle p;
        p.position = {100, 2, 0};
        p.remainingLifetime = 100;
        smoke->SetParticles(std::span<const engine::Particle>(&p, 1));
        if (c.paused) smoke->Pause();
        // The shift asks for 7 in height, yet the expected y stays 2: height is dropped here too.
        engine::WorldOrigin::Shift({-200, 7, -200});
        ASSERT_EQ(smoke->ParticleCount(), 1);
        EXPECT_EQ(smoke->Particles()[0].position, c.expected);
        EXPECT_EQ(smoke->IsPaused(), c.paused);
        engine::Destroy(o);
    }
}

// A shift keeps far bodies awake but leaves every body's own sleep settings as they were: one set
// never to sleep stays so, one with its own threshold keeps it, and a far body let go once it is
// near again falls asleep by its own threshold.
TEST_F(OriginRules, FarBodiesStayAwakeAndEveryBodyKeepsItsOwnSleepSettings) {
    engine::RigidBody* own = Body({150, 0, 0});
    engine::RigidBody* awake = Body({160, 0, 0});
    engine::RigidBody* far = Body({1300, 0, 0});
    own->SetSleepThreshold(0.5f);
    awake->SetSleepThreshold(engine::RigidBody::kNeverSleep);
    origin->physicsThreshold = 1000.0f;
    // This shift brings the bodies to x = 0, 10 and 1150; with a limit of 1000 m, just the last
    // counts as far.
    eye->transform().SetPosition({150, 0, 0});
    engine.Frame(0.02f);
    ASSERT_EQ(engine::WorldOrigin::ShiftCount(), 1);
    EXPECT_EQ(own->SleepThreshold(), 0.5f);
    EXPECT_EQ(awake->SleepThreshold(), engine::RigidBody::kNeverSleep);
    EXPECT_EQ(far->SleepThreshold(), 0.005f) << "its own, kept for later";
    EXPECT_FALSE(own->KeptAwake());
    EXPECT_FALSE(awake->KeptAwake());
    EXPECT_TRUE(far->KeptAwake()) << "1150 m away after the shift";
    for (int i = 0; i < 200; ++i) engine.Frame(0.02f); // at rest for 4 s
    EXPECT_TRUE(own->IsSleeping());
    EXPECT_FALSE(awake->IsSleeping());
    EXPECT_FALSE(far->IsSleeping());

    // The second shift puts far at 0 and own at -1150, which swaps their roles: far is let go and
    // own is now kept awake.
    eye->transform().SetPosition(far->transform().Position()); // the far one is near now
    engine.Frame(0.02f);
    EXPECT_FALSE(far->KeptAwake());
    for (int i = 0; i < 200; ++i) engine.Frame(0.02f);
    EXPECT_TRUE(far->IsSleeping());
    EXPECT_FALSE(awake->IsSleeping()) << "now far itself, and never sleeping anyway";

    // With 0 the third shift changes no body's state, although own now lies 1300 m away and far
    // 150 m: own keeps the hold from the second shift and far stays free.
    origin->physicsThreshold = 0.0f;
    eye->transform().SetPosition({150, 0, 0});
    engine.Frame(0.02f);
    EXPECT_EQ(engine::WorldOrigin::ShiftCount(), 3);
    EXPECT_TRUE(own->KeptAwake()) << "a threshold of 0 leaves them as they were";
    EXPECT_FALSE(far->KeptAwake());
    EXPECT_EQ(own->SleepThreshold(), 0.5f);
}

} // namespace

namespace {

// A hidden part of the scene (the garage while the player drives) moves with the rest and
// carries bodies where it now is once shown again.
TEST_F(OriginRules, AGroundHiddenDuringAShiftIsWhereItMovedWhenShownAgain) {
    // The box is 1 m high around y = -0.5, so its top lies at 0. The shift takes it from x = 500
    // to 100 while hidden, and the falling body is placed there.
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->transform().SetPosition({500, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    engine.Frame(0.02f);
    floor->SetActive(false);
    eye->transform().SetPosition({400, 0, 0});
    engine.Frame(0.02f);
    floor->SetActive(true);
    engine::RigidBody* box = Body({100, 2, 0});
    box->SetUseGravity(true);
    // Two seconds are ample for the 1.5 m fall; without a floor at x = 100 the body would be far
    // below 0 by then.
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f) << "resting on the floor";
}

} // namespace
