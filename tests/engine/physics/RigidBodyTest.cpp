/*
 * Checks how bodies fall, take forces, lose speed, teleport, own colliders and interpolate. Each
 * test builds its objects in the fixture's engine, advances it by frames, and compares poses and
 * velocities with values worked out by hand. Gravity is switched off where it would disturb the
 * figures. Cases in one loop share a world, so each places its body at an x of its own.
 */
#include "PhysicsScene.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include <functional>

#include <cmath>

using namespace engine;

namespace {

// The tolerance holds for each axis by itself, not for the distance between the points.
void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

using RigidBodies = PhysicsScene;

TEST_F(RigidBodies, DroppedShapesComeToRestOnTheGroundAtTheirScaledSize) {
    // The ground: a static triangle mesh, 200 m square, at height 0.
    auto plane = std::make_shared<CollisionMesh>();
    plane->vertices = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
    // Both triangles are wound so that the cross product of their edges, taken in index order,
    // points up, toward the falling shapes.
    plane->indices = {0, 2, 1, 0, 3, 2};
    GameObject* ground = GameObject::Create("ground");
    ground->AddComponent<MeshCollider>()->SetMesh(plane);

    auto cube = std::make_shared<CollisionMesh>();
    // The three low bits of i pick the sign on x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Vec3 scale;
        float restHeight; // of the object's origin
    };
    // The rest height is the distance from the origin down to the lowest point after scaling. A
    // box 2 high scaled by 0.5 rests at 0.5; one centred 1 above its origin has its bottom at
    // +0.5, so the origin ends at -0.5, below the ground. The sphere takes the largest axis scale,
    // 0.5 * 3 = 1.5.
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetSize({1, 2, 1}); }, {2, 0.5f, 2}, 0.5f},
        {"box off centre", [](GameObject& o) { auto* b = o.AddComponent<BoxCollider>(); b->SetCenter({0, 1, 0}); }, {1, 1, 1}, -0.5f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, {1, 3, 1}, 1.5f},
        {"upright capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, {1, 1, 1}, 1.0f},
        {"lying capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(CapsuleDirection::X); }, {1, 1, 1}, 0.5f},
        {"convex mesh", [cube](GameObject& o) { auto* m = o.AddComponent<MeshCollider>(); m->SetMesh(cube); m->SetConvex(true); }, {3, 3, 3}, 1.5f},
    };
    float x = -80.0f;
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.name);
        // The drops land at x -60, -40 and so on up to 40, clear of each other and inside the
        // mesh's edge at 100.
        o->transform().SetPosition({x += 20.0f, 4, 0});
        o->transform().SetLocalScale(c.scale);
        c.add(*o);
        auto* body = o->AddComponent<RigidBody>();
        body->SetMass(5.0f);
        Steps(200);
        EXPECT_NEAR(o->transform().Position().y, c.restHeight, 0.02f) << c.name;
        EXPECT_LT(glm::length(body->Velocity()), 0.01f) << c.name;
        // Coming to rest and falling asleep are checked apart: 4 s to settle, then 3 s more to
        // sleep.
        Steps(150);
        EXPECT_TRUE(body->IsSleeping()) << c.name;
    }
}

TEST_F(RigidBodies, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    world->SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expected; // Δv along x after one step for 10 units on a 2 kg body
    };
    // In order the expected changes are 0.1, 0.2, 5 and 10 m/s: only the first and third divide by
    // the mass, and only the first two multiply by the step.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        RigidBody* body = Box({x += 10.0f, 0, 0}, 2.0f);
        body->SetAngularDrag(0);
        engine.Frame(0.02f);
        body->AddForce({10, 0, 0}, c.mode);
        engine.Frame(0.02f);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
        engine.Frame(0.02f);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << "continuous forces last one step";
        // Forward on the right of the centre of mass: the body also turns left.
        body->AddForceAtPosition({0, 0, 10}, body->WorldCenterOfMass() + Vec3(1, 0, 0), c.mode);
        engine.Frame(0.02f);
        // An arm of +x crossed with a force along +z gives a torque along -y.
        EXPECT_LT(body->AngularVelocity().y, 0.0f);
        EXPECT_NEAR(body->Velocity().z, c.expected, 1e-4f);
    }
}

TEST_F(RigidBodies, DragDampsByOneOverOnePlusDragTimesStep) {
    world->SetGravity({0, 0, 0});
    float x = 0.0f;
    for (float drag : {0.04f, 0.5f, 5.0f}) {
        RigidBody* body = Box({x += 10.0f, 0, 0});
        body->SetDrag(drag);
        body->SetAngularDrag(drag);
        body->SetVelocity({10, 0, 0});
        body->SetAngularVelocity({0, 2, 0});
        Steps(25);
        // Each step divides the speed by 1 + drag * 0.02. For drag 5 that is 1.1, and after 25
        // steps about 0.092 of the speed is left.
        float factor = std::pow(1.0f + drag * 0.02f, -25.0f);
        EXPECT_NEAR(body->Velocity().x, 10.0f * factor, 1e-3f) << "drag " << drag;
        EXPECT_NEAR(body->AngularVelocity().y, 2.0f * factor, 1e-3f) << "angular drag " << drag;
    }
}

TEST_F(RigidBodies, KinematicSwitchTeleportsToRestAndKinematicBodiesPush) {
    Ground();
    RigidBody* car = Box({0, 0.5f, 0}, 1200.0f, {2, 1, 4});
    Steps(5);
    car->SetVelocity({0, 0, 20});
    car->SetAngularVelocity({0, 1, 0});
    // A teleport the spawn way: kinematic, move, dynamic again.
    car->SetIsKinematic(true);
    car->transform().SetPositionAndRotation({50, 3, -20}, EulerToQuat({0, 90, 0}));
    car->SetIsKinematic(false);
    // Compared exactly and before any step runs: the switch itself must clear both velocities, or
    // the car would carry its 20 m/s into the new place.
    EXPECT_EQ(car->Velocity(), Vec3(0.0f));
    EXPECT_EQ(car->AngularVelocity(), Vec3(0.0f));
    engine.Frame(0.02f);
    ExpectNear(car->transform().Position(), {50, 3, -20}, 0.01f);
    EXPECT_NEAR(car->transform().EulerAngles().y, 90.0f, 0.01f);
    EXPECT_LT(glm::length(car->Velocity()), 9.81f * 0.02f + 1e-3f) << "only one step of falling";

    // A plain teleport keeps the velocity.
    Steps(100);
    car->SetVelocity({0, 0, 5});
    car->transform().SetPosition({0, 0.5f, 100});
    engine.Frame(0.02f);
    // One step at 5 m/s adds 0.1 m to z; a teleport that cleared the velocity would leave the car
    // at 100 and miss the tolerance.
    EXPECT_NEAR(car->transform().Position().z, 100.0f + 5.0f * 0.02f, 0.02f);

    // A kinematic body driven by its transform shoves a dynamic one.
    RigidBody* pusher = Box({-3, 0.5f, -50}, 1.0f);
    pusher->SetIsKinematic(true);
    RigidBody* crate = Box({0, 0.5f, -50}, 10.0f);
    Steps(10);
    // 0.1 m per step is 5 m/s. Over 50 steps the pusher goes from x -3 to 2, through the place
    // where the crate stood.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate({0.1f, 0, 0}, Space::World);
        engine.Frame(0.02f);
    }
    EXPECT_NEAR(pusher->transform().Position().x, 2.0f, 1e-4f) << "a kinematic body goes where it is put";
    EXPECT_GT(crate->transform().Position().x, 0.5f) << "the crate was pushed along";

    // Put down far away (a reset, a shift of the whole world), it jumps instead of sweeping.
    RigidBody* other = Box({100, 0.5f, -50}, 10.0f);
    Steps(10);
    // The pusher's face lands at 99.7, 0.2 m inside the other box, whose face is at 99.5. Taken as
    // a sweep, the jump of 97.2 m in one step would be 4,860 m/s; the limit below leaves room only
    // for the overlap being pushed apart.
    pusher->transform().SetPosition({99.2f, 0.5f, -50});
    Steps(5);
    EXPECT_LT(glm::length(other->Velocity()), 5.0f) << "no shove from the jump";
}

TEST_F(RigidBodies, CollidersMoveWithTheNearestBodyAboveThem) {
    world->SetGravity({0, 0, 0});
    // A collider added before its body (a loose copy built at run time) joins it.
    GameObject* car = GameObject::Create("car");
    GameObject* door = GameObject::Create("door", &car->transform());
    door->transform().SetLocalPosition({1, 0, 0});
    auto* doorBox = door->AddComponent<BoxCollider>();
    // The car has no body yet, so the door's collider belongs to none; adding one to the parent
    // must attach it without a step in between.
    EXPECT_EQ(doorBox->AttachedRigidbody(), nullptr);
    auto* body = car->AddComponent<RigidBody>();
    EXPECT_EQ(doorBox->AttachedRigidbody(), body);
    EXPECT_EQ(body->Colliders(), std::vector<Collider*>{doorBox});
    ExpectNear(body->WorldCenterOfMass(), {1, 0, 0}, 1e-5f); // the mass sits where the shapes are

    // Moved under another body, it leaves the first.
    RigidBody* truck = Box({10, 0, 0});
    door->transform().SetParent(&truck->transform());
    EXPECT_EQ(doorBox->AttachedRigidbody(), truck);
    EXPECT_TRUE(body->Colliders().empty());

    // Without a body above it stands still, and hidden it leaves the world.
    Destroy(truck);
    // The door leaves the truck before the frame runs, because the checks below still use it.
    door->transform().SetParent(nullptr);
    engine.Frame(0.02f);
    EXPECT_EQ(doorBox->AttachedRigidbody(), nullptr);
    // The ray goes down at x = 1, where the door began, so this also shows that both changes of
    // parent kept its world position.
    ASSERT_TRUE(world->Raycast({1, 5, 0}, {0, -1, 0}, 10));
    door->SetActive(false);
    // No frame runs after the door is hidden, so its collider must leave the queries at once.
    EXPECT_FALSE(world->Raycast({1, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(RigidBodies, InterpolationShowsThePoseBetweenTheLastTwoSteps) {
    world->SetGravity({0, 0, 0});
    RigidBody* body = Box({0, 0, 0});
    body->SetInterpolate(true);
    GameObject* wheel = GameObject::Create("wheel", &body->transform());
    wheel->transform().SetLocalPosition({0, 0, 1});
    body->SetVelocity({10, 0, 0});
    engine.Frame(0.02f);
    engine.Frame(0.01f); // half way to the next step
    EXPECT_NEAR(body->transform().Position().x, 0.2f, 1e-4f) << "the transform holds the latest step";
    // At 10 m/s the last two steps stand at x 0 and 0.2; half a step later the shown pose is
    // midway, at 0.1.
    EXPECT_NEAR(body->InterpolatedPosition().x, 0.1f, 1e-4f);
    // Column 3 of the matrix is its translation. The wheel has no body of its own, so it must
    // follow the interpolated pose of its parent: x 0.1, with its own offset of 1 along z.
    ExpectNear(Vec3(RigidBody::RenderMatrix(wheel->transform())[3]), {0.1f, 0, 1}, 1e-4f);
    body->transform().SetPosition({50, 0, 0}); // a teleport is not smeared
    engine.Frame(0.01f);
    EXPECT_NEAR(body->transform().Position().x, 50.2f, 1e-4f);
    // The two half frames complete a step, so the transform is at 50.2 and the shown pose is at
    // the start of that step. That start must be the teleport's target, not the old 0.2.
    EXPECT_NEAR(body->InterpolatedPosition().x, 50.0f, 1e-4f);
}
