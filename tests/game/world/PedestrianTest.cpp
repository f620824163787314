// Pedestrians of the sidewalk pool on a plain engine with physics, as the city's own figures:
// the walk out and back, a move to another sidewalk mid-walk, waiting, knock-down and get-up.
#include "engine/animation/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vec3;

namespace {

// The tests count in whole frames of this length, and several tolerances are multiples of it.
constexpr float kDt = 1.0f / 60.0f;

// Gives each test two sidewalks and a pool of two figures, already placed on sidewalk A and
// started. A test then changes the first figure's public state, calls SidewalkSet and steps the
// engine by hand.
class Pedestrians : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneComponentTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        // Its points lie at world x = 0 and 5 and face +z, so the first figure's z is directly its
        // distance walked.
        walkA = Sidewalk("Sidewalk A", Vec3(0.0f), 0.0f, 2);
        // Turned by 90 degrees its forward axis is +x, which tells a walk here from one on
        // sidewalk A. It has one point for a pool of two figures.
        walkB = Sidewalk("Sidewalk B", Vec3(100.0f, 0.2f, 50.0f), 90.0f, 1);
        GameObject* pool = GameObject::Create("Pedestrians");
        sidewalks = pool->AddComponent<PedestrianSidewalkControl>();
        for (const char* name : {"Pedestrians/Pedestrian 1", "Pedestrians/Pedestrian 2"}) {
            GameObject* figure = engine::AssetRegistry::Default().Instantiate(name, &pool->transform());
            ASSERT_NE(figure, nullptr) << name;
            sidewalks->Pedestrians.emplace_back(figure);
        }
        // Set before the first frame, so the figures already have their points when they start;
        // the zero-length frame then starts them without any time passing.
        sidewalks->SidewalkSet(walkA->transform());
        engine.Frame(0.0f); // Start
    }
    // A sidewalk turned by yaw, with that many start points 5 m apart across it.
    static GameObject* Sidewalk(const char* name, const Vec3& at, float yaw, int points) {
        GameObject* walk = GameObject::Create(name);
        walk->transform().SetPosition(at);
        walk->transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Point " + std::to_string(i), &walk->transform());
            // A local position, so the row of points turns with the sidewalk's yaw.
            p->transform().SetLocalPosition(Vec3(5.0f * static_cast<float>(i), 0.0f, 0.0f));
        }
        return walk;
    }
    PedestrianControl& First() { return *sidewalks->Pedestrians[0]->GetComponent<PedestrianControl>(); }
    Vec3 Position() { return First().transform().Position(); }
    void Seconds(float s) {
        // Rounded, not truncated: a quotient that comes out just under a whole number would
        // otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) engine.Frame(kDt);
    }

    // Constructed before SetUp creates any object; the pointers below only borrow objects and own
    // nothing.
    engine::Engine engine;
    GameObject* walkA = nullptr;
    GameObject* walkB = nullptr;
    PedestrianSidewalkControl* sidewalks = nullptr;
};

} // namespace

TEST_F(Pedestrians, AWalkPacesOutAndBackAbout26MetresWhateverItsWalkingDistance) {
    for (float distance : {5.0f, 12.0f, 24.0f}) {
        SCOPED_TRACE(distance);
        PedestrianControl& p = First();
        p.WalkingDistance = distance;
        // The figure is left mid-walk by the case before, so progress and direction are both
        // cleared, and SidewalkSet then puts it back on its point.
        p.WalkingValue = 0;
        p.isReturn = false;
        sidewalks->SidewalkSet(walkA->transform());
        float seconds = 0, farthest = 0;
        while (!p.isReturn && seconds < 60) {
            engine.Frame(kDt);
            seconds += kDt;
            farthest = std::max(farthest, Position().z);
            EXPECT_NEAR(Position().x, 0.0f, 1e-3f) << "along the point's forward axis";
        }
        // WalkingDistance works as a time in seconds, with the turn 0.2 s before its end: a value
        // of 5 turns after 4.8 s.
        EXPECT_NEAR(seconds, distance - 0.2f, 2 * kDt);
        // The 26 m are spread over the whole value, so the early turn cuts them short: 26 * 4.8 /
        // 5 = 24.96 m for 5, and 25.78 m for 24.
        EXPECT_NEAR(farthest, 26.0f * (distance - 0.2f) / distance, 0.3f) << "close to it";
        // The new facing is checked one frame after isReturn changes.
        engine.Frame(kDt);
        EXPECT_NEAR(First().transform().Forward().z, -1.0f, 1e-4f) << "turned round";
        while (p.isReturn && seconds < 120) {
            engine.Frame(kDt);
            seconds += kDt;
        }
        // For 5 the way out takes 4.8 s and the way back, from 4.8 down to 0.2, another 4.6 s: 9.4
        // s in all.
        EXPECT_NEAR(seconds, 2 * distance - 0.6f, 3 * kDt) << "the way back is 0.2 s shorter at each end";
        EXPECT_NEAR(Position().z, 26.0f * 0.2f / distance, 0.3f);
    }
}

TEST_F(Pedestrians, MovedToAnotherSidewalkMidWalkItGoesOnFromTheNewPointWithTheSameProgress) {
    struct Case {
        const char* what;
        float walked; // seconds, from the start of a 20 s walk
        float along;  // +1 walking out along the new point's forward (+x), -1 walking back
    } cases[] = {{"walking out", 3.0f, 1.0f}, {"walking back", 22.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PedestrianControl& p = First();
        p.WalkingDistance = 20;
        p.WalkingValue = 0;
        p.isReturn = false;
        sidewalks->SidewalkSet(walkA->transform());
        // Of a 20 s walk, 3 s are still on the way out. After 22 s the figure has turned at 19.8 s
        // and is 2.2 s into the way back.
        Seconds(c.walked);
        const float progress = p.WalkingValue;
        const bool back = p.isReturn;
        // A scale other than 1 shows that the move to a sidewalk resets it.
        First().transform().SetLocalScale(Vec3(0.5f));
        sidewalks->SidewalkSet(walkB->transform());
        EXPECT_EQ(p.PedestrianTarget.get(), &walkB->transform().GetChild(0)->gameObject());
        // No frame has run since the move, so SidewalkSet itself must place the figure. It stands
        // on the point, not at the spot its kept progress would give.
        EXPECT_LT(glm::distance(Position(), Vec3(100.0f, 0.2f, 50.0f)), 1e-4f);
        EXPECT_EQ(First().transform().LocalScale(), Vec3(1.0f));
        EXPECT_EQ(p.WalkingValue, progress);
        EXPECT_EQ(p.isReturn, back);
        engine.Frame(kDt);
        const Vec3 step = Position() - Vec3(100.0f, 0.2f, 50.0f);
        // One frame covers 26 / 20 / 60 = 0.022 m, measured from the new point. The sign shows
        // whether the kept direction is obeyed.
        EXPECT_NEAR(step.x, c.along * 26.0f * kDt / 20.0f, 2e-3f);
        EXPECT_NEAR(step.z, 0.0f, 1e-4f);
    }
}

TEST_F(Pedestrians, ASidewalkWithTooFewPointsLeavesTheRestWhereTheyAre) {
    GameObject& second = *sidewalks->Pedestrians[1];
    const Vec3 before = second.transform().Position();
    sidewalks->SidewalkSet(walkB->transform());
    // The pool takes the new sidewalk as its active one even though only the first figure has a
    // point there.
    EXPECT_EQ(sidewalks->ActiveSidewalk.get(), walkB);
    EXPECT_LT(glm::distance(Position(), Vec3(100.0f, 0.2f, 50.0f)), 1e-4f);
    EXPECT_EQ(second.transform().Position(), before);
}

TEST_F(Pedestrians, KnockedDownWhileWaitingItLiesPassableFor4SecondsThenGetsUpAndWaits) {
    PedestrianControl& p = First();
    auto* box = First().GetComponent<engine::BoxCollider>();
    auto* body = First().GetComponent<engine::RigidBody>();
    auto* animator = First().GetComponent<engine::Animator>();
    ASSERT_TRUE(box && body && animator);
    EXPECT_EQ(p.BoxCol.get(), box);
    Seconds(1.0f);
    p.AnyObstaclesStatusChange(true);
    p.isDeathStatusChange(true);
    // Taken before any frame runs with the new state; the figure must still be here after falling,
    // lying and getting up.
    const Vec3 at = Position();
    engine.Frame(kDt);
    // As a trigger the box no longer blocks what touches it, and the kinematic body is not pushed
    // about or pulled down in the meantime.
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(animator->GetBool("isDeath"));
    Seconds(1.0f);
    EXPECT_EQ(animator->CurrentState(), "KnockedDown");

    // With the 1 + 60 frames already run, these 178 make 239, one short of the 240 frames in 4 s.
    // The two frames after them reach 241.
    Seconds(4.0f - 1.0f - 2 * kDt);
    EXPECT_TRUE(p.isDeath) << "still down just before 4 s";
    Seconds(2 * kDt);
    EXPECT_FALSE(p.isDeath);
    EXPECT_FALSE(animator->GetBool("isDeath"));
    // Back at zero, so another knock-down would count its full 4 s.
    EXPECT_EQ(p.RevivalTimer, 0.0f);
    EXPECT_FALSE(box->IsTrigger());
    EXPECT_FALSE(body->IsKinematic());

    // Leaves time for the get-up animation to end. The obstacle flag is still set, so the state
    // after it is Wait and not Walk.
    Seconds(2.0f);
    EXPECT_EQ(animator->CurrentState(), "Wait") << "got up into waiting";
    EXPECT_LT(glm::distance(Position(), at), 1e-3f) << "stays still until its waiting ends";
    p.AnyObstaclesStatusChange(false);
    Seconds(1.0f);
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_GT(glm::distance(Position(), at), 1.0f);
}

TEST_F(Pedestrians, AWalkingDistanceOfAtMostTheTurnMarginsTurnsOnTheSpotAndNoneStands) {
    struct Case {
        float distance;
        float reach; // metres it may stray from where it stands after a second
    } cases[] = {{0.4f, 2 * 26.0f * kDt / 0.4f}, {0.3f, 2 * 26.0f * kDt / 0.3f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
    // The reach is two frames of walking: at 0.4 one frame covers 26 / 60 / 0.4 = 1.08 m, so 2.17
    // m are allowed. At zero or below the figure may not move at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PedestrianControl& p = First();
        p.WalkingDistance = c.distance;
        p.WalkingValue = 0;
        p.isReturn = false;
        sidewalks->SidewalkSet(walkA->transform());
        // The first second lets the figure reach its back and forth; the position it then has is
        // the reference for the next 60 frames.
        Seconds(1.0f);
        const Vec3 settled = Position();
        int turns = 0;
        bool back = p.isReturn;
        for (int i = 0; i < 60; ++i) {
            engine.Frame(kDt);
            EXPECT_LE(glm::distance(Position(), settled), c.reach + 1e-3f);
            turns += p.isReturn != back ? 1 : 0;
            back = p.isReturn;
        }
        // A share of the way worked out by dividing by a distance of 0 would not be finite, and
        // would spoil the position.
        EXPECT_TRUE(std::isfinite(Position().z));
        if (c.distance > 0) {
            // 20 turns in 60 frames is one every three frames on average, so a figure stuck in one
            // direction fails.
            EXPECT_GE(turns, 20) << "turns back and forth";
        }
    }
}
