/*
 * Checks what rays, sphere casts and overlap queries return for one small scene of a ground, a
 * two-part body and a trigger. The scene is stepped first, then the same places are queried again
 * with other masks, reaches and trigger settings, so that each filter shows by what it adds or
 * removes.
 */
#include "PhysicsScene.h"

#include "engine/physics/Collider.h"

using namespace engine;

using Queries = PhysicsScene;

TEST_F(Queries, RaysSpheresAndOverlapsSeeTheLayersAndTriggersAskedFor) {
    Ground();
    // A body of two parts on layer 8, a trigger and a static post on layer 0.
    RigidBody* car = Box({0, 0.5f, 0}, 1.0f, {2, 1, 2});
    car->gameObject().SetLayer(8);
    GameObject* roof = GameObject::Create("roof", &car->transform());
    roof->SetLayer(8);
    // The body fills heights 0 to 1 and the roof 1 to 2, so a ray from height 10 meets the roof
    // after 8 m.
    roof->transform().SetLocalPosition({0, 1, 0});
    auto* roofBox = roof->AddComponent<BoxCollider>();
    GameObject* zone = GameObject::Create("zone");
    zone->transform().SetPosition({0, 0, 10});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetSize({4, 4, 4});
    zoneBox->SetIsTrigger(true);
    Steps(5);

    auto hit = world->Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, roofBox) << "the part that was hit";
    EXPECT_EQ(hit->rigidbody, car);
    EXPECT_NEAR(hit->distance, 8.0f, 0.02f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    auto past = world->Raycast({0, 10, 0}, {0, -1, 0}, INFINITY, ~(1u << 8));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider->gameObject().Name(), "ground") << "layer 8 masked out";
    EXPECT_FALSE(world->Raycast({0, 10, 0}, {0, -1, 0}, 5.0f)) << "out of reach";

    EXPECT_FALSE(world->Raycast({0, 1, 20}, {0, 0, -1}, 9.0f)) << "triggers are skipped";
    // The zone spans z 8 to 12, so the ray from z 20 enters it after 8 m.
    auto zoneHit = world->Raycast({0, 1, 20}, {0, 0, -1}, 9.0f, kAllLayers, QueryTriggers::Collide);
    ASSERT_TRUE(zoneHit);
    EXPECT_EQ(zoneHit->collider, zoneBox);
    EXPECT_NEAR(zoneHit->distance, 8.0f, 0.02f);

    auto ball = world->SphereCast({0, 1.5f, -10}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->collider, roofBox);
    EXPECT_NEAR(ball->distance, 10.0f - 0.5f - 0.5f, 0.05f) << "up to the roof's face";

    EXPECT_EQ(world->OverlapSphere({0, 1.2f, 1.2f}, 0.9f).size(), 2u) << "both parts of the body";
    // The ground lies 1.2 m below the centre, beyond the 0.9 m radius, so layer 0 gives nothing.
    EXPECT_EQ(world->OverlapSphere({0, 1.2f, 1.2f}, 0.9f, 1u << 0).size(), 0u);
    EXPECT_EQ(world->OverlapSphere({0, 1.5f, 7.5f}, 1.0f).size(), 0u);
    EXPECT_EQ(world->OverlapSphere({0, 1.5f, 7.5f}, 1.0f, kAllLayers, QueryTriggers::Collide),
              std::vector<Collider*>{zoneBox});
}
