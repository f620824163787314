// Breakable street props: a loose copy flies when the player hits one, and the prop comes back.
#include "engine/assets/MeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/ColliderCloseDetector.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Vec3;

// Sets up one prop with a trigger box and a detector that knows the prop's renderer, mesh and
// materials. Through then drives a tagged box across it, and the tests count the loose copies that
// result.
class BreakableProp : public ::testing::Test {
protected:
    // Must stay the first member: the physics world is added to it during construction, and
    // members are initialised in the order they are declared.
    engine::Engine engine;
    engine::PhysicsWorld* world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::GameObject* prop = engine::GameObject::Create("bin");
    ColliderCloseDetector* detector = nullptr;
    engine::MeshRenderer* look = nullptr;

    void SetUp() override {
        prop->transform().SetPosition({3, 0, 20});
        // A scale other than 1, so that a copy made without taking over the prop's size would fail
        // the scale check.
        prop->transform().SetLocalScale(Vec3(1.5f));
        auto mesh = engine::Mesh::FromData(engine::MeshBuilder::Box({0.6f, 1.0f, 0.6f}));
        look = prop->AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>());
        auto* trigger = prop->AddComponent<engine::BoxCollider>();
        trigger->SetSize({0.6f, 1.0f, 0.6f});
        // As a trigger the box reports the car without stopping it, which lets the car run
        // straight through and on.
        trigger->SetIsTrigger(true);
        detector = prop->AddComponent<ColliderCloseDetector>();
        detector->CrashRenderer = look;
        detector->StarterMesh = mesh;
        detector->CrashObjectMaterial = look->materials;
    }

    // A weightless box sent through the prop and on, tagged as given.
    engine::RigidBody* Through(const std::string& tag) {
        engine::GameObject* o = engine::GameObject::Create("car");
        o->SetTag(tag);
        // The box's front starts at z = 17 and the scaled prop begins at 19.55, so at 20 m/s they
        // touch after about 0.13 s. The second that runs below counts towards the caller's
        // timeline.
        o->transform().SetPosition({3, 0, 15});
        o->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.0f, 4.0f});
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, 20});
        Seconds(1.0f);
        return body;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so 7.6 s gives 380 frames even if the division
        // lands just below.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine.Frame(0.02f);
    }
    int Copies() const {
        return static_cast<int>(engine.FindAllWithTag("BrokenObject").size());
    }
};

TEST_F(BreakableProp, ThePlayerKnocksALooseCopyOffAndThePropStandsAgainTenSecondsLater) {
    engine::RigidBody* car = Through("Player");
    ASSERT_EQ(Copies(), 1);
    engine::GameObject* copy = detector->CloneObject.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "bin - Crash Object");
    EXPECT_EQ(copy->transform().LocalScale(), Vec3(1.5f)) << "the prop's world scale";
    EXPECT_NE(copy->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_FALSE(look->Enabled()) << "the prop's mesh is hidden while the copy flies";

    // Back through it within the 10 s: still one copy.
    car->transform().SetPosition({3, 0, 15});
    // The car has to be sent off again from its starting place, as it is about 15 m past the prop
    // by now.
    car->SetVelocity({0, 0, 20});
    Seconds(1.0f);
    EXPECT_EQ(Copies(), 1);
    EXPECT_EQ(detector->CloneObject.get(), copy);

    // 9.6 s have then passed since the start, or about 9.45 s since the hit. The next 0.6 s take
    // it to about 10.05 s, so the two checks lie on either side of the ten seconds.
    Seconds(7.6f); // the hit came about 0.15 s into the first second
    EXPECT_EQ(Copies(), 1) << "under 10 s after the hit";
    Seconds(0.6f);
    EXPECT_EQ(Copies(), 0);
    EXPECT_TRUE(look->Enabled());
    EXPECT_EQ(detector->CloneObject.get(), nullptr);
}

TEST_F(BreakableProp, OtherBodiesPassWithoutBreakingIt) {
    // The same box on the same path as the player's, with only the tag changed, so the tag alone
    // decides whether the prop breaks.
    Through("Untagged");
    EXPECT_EQ(Copies(), 0);
    EXPECT_TRUE(look->Enabled());
}

} // namespace
