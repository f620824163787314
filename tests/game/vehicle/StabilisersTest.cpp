// The anti-roll bar on real wheel colliders, and the wheel-angle assist.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/AntiRollBar.h"
#include "game/vehicle/WheelAngleAssist.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// An axle held still above a ledge: its right wheel stands on the ledge, its left wheel hangs
// over nothing. The bar's forces go to a free heavy ball far away, whose spin tells the torque.
class Axle : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    WheelCollider* left = nullptr;
    WheelCollider* right = nullptr;
    AntiRollBar* bar = nullptr;
    RigidBody* probe = nullptr;
    GameObject* ledge = nullptr;

    static constexpr float kMountY = 1.0f, kRadius = 0.34f, kTravel = 0.2f;

    Axle() {
        GameObject* axle = GameObject::Create("Axle");
        auto* body = axle->AddComponent<RigidBody>();
        body->SetMass(300);
        body->SetIsKinematic(true);
        left = Wheel(*axle, -0.8f);
        right = Wheel(*axle, 0.8f);
        bar = axle->AddComponent<AntiRollBar>();
        bar->WheelL = left;
        bar->WheelR = right;

        GameObject* ball = GameObject::Create("Probe");
        ball->transform().SetPosition({100, 50, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
        probe = ball->AddComponent<RigidBody>();
        probe->SetMass(1000);
        probe->SetUseGravity(false);
        probe->SetAngularDrag(0);
    }
    static WheelCollider* Wheel(GameObject& axle, float x) {
        GameObject* o = GameObject::Create("Wheel", &axle.transform());
        o->transform().SetLocalPosition({x, kMountY, 0});
        auto* w = o->AddComponent<WheelCollider>();
        w->radius = kRadius;
        w->suspensionDistance = kTravel;
        return w;
    }
    // A ledge whose top puts a wheel standing on it at this travel, from xMin to xMax.
    void Ledge(float travel, float xMin, float xMax) {
        ledge = GameObject::Create("Ledge");
        float top = kMountY - kRadius - travel * kTravel;
        ledge->transform().SetPosition({(xMin + xMax) / 2, top - 0.5f, 0});
        ledge->AddComponent<BoxCollider>()->SetSize({xMax - xMin, 1, 3});
    }
    // One physics step with the bar pushing the probe.
    void Step() {
        engine.Frame(0.02f); // the bar takes its body at start-up...
        bar->carRigidBody = probe; // ...which the probe stands in for
        probe->SetAngularVelocity(Vec3(0.0f));
        engine.Frame(0.02f);
    }
};

} // namespace

TEST_F(Axle, AWheelInTheAirAgainstOneAtFourTenthsPushesWithThreeThousandNewtons) {
    Ledge(0.4f, 0.3f, 3.0f);
    Step();
    EXPECT_EQ(AntiRollBar::Travel(*left), 1.0f) << "a wheel in the air counts as fully extended";
    EXPECT_NEAR(AntiRollBar::Travel(*right), 0.4f, 1e-3f);
    EXPECT_NEAR(AntiRollBar::Travel(*right), right->SuspensionTravel(), 1e-3f);
    // F = 0.6 × 5000 = 3000 down at the left wheel and up at the right one: no net push, and a
    // torque of F × (right - left) × up about any point: the spin that torque gives the probe.
    EXPECT_LT(glm::length(probe->Velocity()), 1e-5f);
    Vec3 spin = probe->AngularVelocity();
    bar->SetEnabled(false);
    probe->SetAngularVelocity(Vec3(0.0f));
    probe->AddTorque(3000.0f * glm::cross(right->transform().Position() - left->transform().Position(), kUp));
    engine.Frame(0.02f);
    Vec3 expected = probe->AngularVelocity();
    ASSERT_GT(glm::length(expected), 0.05f);
    EXPECT_NEAR(glm::length(spin - expected), 0.0f, 0.01f * glm::length(expected));
}

TEST_F(Axle, EquallyCompressedWheelsGetNoForce) {
    Ledge(0.55f, -3.0f, 3.0f);
    Step();
    EXPECT_NEAR(AntiRollBar::Travel(*left), 0.55f, 1e-3f);
    EXPECT_NEAR(AntiRollBar::Travel(*right), 0.55f, 1e-3f);
    EXPECT_LT(glm::length(probe->AngularVelocity()), 1e-5f);
    EXPECT_LT(glm::length(probe->Velocity()), 1e-5f);
}

TEST(WheelAngleAssist, TurnsTowardTheTargetWithinThirtyDegreesOfYaw) {
    Engine engine;
    GameObject* parent = GameObject::Create("Car");
    parent->transform().SetPositionAndRotation({5, 0, 3}, EulerToQuat({0, 40, 0}));
    GameObject* holder = GameObject::Create("Axle", &parent->transform());
    auto* assist = holder->AddComponent<WheelAngleAssist>();
    GameObject* target = GameObject::Create("Target");
    assist->LookTarget = target;
    struct Case {
        float yaw;    // where the target lies, in the parent's frame
        float height; // above the holder
        float expected;
    };
    // Straight behind: the look-at gives yaw 180, hence 0.
    for (Case c : {Case{180, 0, 0}, Case{250, 0, 30}, Case{100, 0, -30}, Case{170, 0, -10}, Case{200, 3, 20}}) {
        SCOPED_TRACE(c.yaw);
        Vec3 direction = AngleAxis(c.yaw, kUp) * kForward;
        target->transform().SetPosition(parent->transform().TransformPoint(direction * 5.0f + Vec3(0, c.height, 0)));
        engine.Frame(0.02f);
        EXPECT_NEAR(assist->ClampedAngle, c.expected, 1e-3f);
        Vec3 local = holder->transform().LocalEulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(local.y, c.expected), 0.0f, 1e-2f);
        // The look-at's tilt toward a raised target stays.
        float pitch = Mathf::SignedAngle(local.x);
        if (c.height > 0) EXPECT_LT(pitch, -20.0f);
        else EXPECT_NEAR(pitch, 0.0f, 1e-2f);
    }

    GameObject* other = GameObject::Create("Holder", &parent->transform());
    auto* idle = other->AddComponent<WheelAngleAssist>();
    engine.Frame(0.02f);
    EXPECT_FALSE(idle->Enabled()) << "without a target it switches itself off";
    EXPECT_EQ(other->transform().LocalRotation(), Quat(1, 0, 0, 0));
}
