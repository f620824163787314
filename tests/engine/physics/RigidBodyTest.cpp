#include "PhysicsScene.h"

#include <cmath>

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

using RigidBodies = PhysicsScene;

TEST_F(RigidBodies, ADroppedBoxComesToRestOnTheGroundAndSleeps) {
    Ground();
    RigidBody* box = Box({0, 3, 0}, 5.0f);
    box->transform().SetEulerAngles({0, 30, 0});
    Steps(150);
    ExpectNear(box->transform().Position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(glm::length(box->Velocity()), 0.01f);
    EXPECT_NEAR(box->transform().EulerAngles().y, 30.0f, 2.0f) << "a flat landing does not tumble it";
    Steps(200);
    EXPECT_TRUE(box->IsSleeping());
}

TEST_F(RigidBodies, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    world->SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expected; // Δv along x after one step for 10 units on a 2 kg body
    };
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
    EXPECT_NEAR(car->transform().Position().z, 100.0f + 5.0f * 0.02f, 0.02f);

    // A kinematic body driven by its transform shoves a dynamic one.
    RigidBody* pusher = Box({-3, 0.5f, -50}, 1.0f);
    pusher->SetIsKinematic(true);
    RigidBody* crate = Box({0, 0.5f, -50}, 10.0f);
    Steps(10);
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate({0.1f, 0, 0}, Space::World);
        engine.Frame(0.02f);
    }
    EXPECT_NEAR(pusher->transform().Position().x, 2.0f, 1e-4f) << "a kinematic body goes where it is put";
    EXPECT_GT(crate->transform().Position().x, 0.5f) << "the crate was pushed along";
}
