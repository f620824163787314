/*
 * Places, turns and reparents transforms and compares the resulting world poses with values worked
 * out by hand. World poses derive from the chain of parents, so several tests change an ancestor
 * and look at the descendant. Others cover what goes along with that chain: active state, the
 * parent-changed callback and the listener, which is told once and then not again until the world
 * matrix is read. The last test checks the angle helpers alone.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Compares per component, without wrapping, so for angles 359.99 and 0 count as far apart.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, AxesFollowTheLeftHandedYUpConvention) {
    Engine engine;
    Transform& t = GameObject::Create("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0}); // yaw +90 turns forward to the right
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({90, 0, 0});
    ExpectNear(t.Forward(), {0, -1, 0}); // pitch +90 looks down
    t.SetEulerAngles({0, 0, 90});
    ExpectNear(t.Right(), {0, 1, 0});
    t.SetPosition({0, 0, 0});
    t.LookAt({4, 0, 44});
    // Writing back the angles just read must leave the direction alone, here a yaw of about 5.2
    // degrees.
    t.SetEulerAngles(t.EulerAngles());
    ExpectNear(t.Forward(), glm::normalize(Vec3(4, 0, 44)));
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
    // The pitches stay between -60 and 45 degrees (300 and 350 count as -60 and -10), away from
    // straight up or down, where yaw and roll could no longer be told apart.
    const Vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 270, 0}, {45, 0, 315}, {300, 10, 100}};
    for (const Vec3& e : cases) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The rotations are compared as well as the numbers, since different angles can describe
        // the same rotation.
        EXPECT_LT(AngleBetween(EulerToQuat(back), EulerToQuat(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
        ExpectNear(back, e, 0.01f);
    }
    // Z, then X, then Y: roll first, yaw outermost.
    Quat q = EulerToQuat({30, 60, 10});
    // The rightmost factor is applied first.
    Quat manual = AngleAxis(60, kUp) * AngleAxis(30, kRight) * AngleAxis(10, kForward);
    EXPECT_LT(AngleBetween(q, manual), 1e-3f);
}

TEST(Transform, ParentingKeepsWorldOrLocalPose) {
    Engine engine;
    Transform& parent = GameObject::Create("p")->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("c")->transform();
    child.SetPosition({10, 0, 5});
    // Keeping the world pose means solving for the local one. The offset of 5 along world z is -5
    // along the parent's right axis, which points to -z after the yaw, and halves to -2.5 under
    // scale 2. The child's own scale becomes 0.5 to keep a world scale of 1.
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 5});
    ExpectNear(child.LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    Transform& other = GameObject::Create("o")->transform();
    other.SetLocalPosition({0, 0, 1});
    // With false the local pose is kept and the world pose changes instead.
    other.SetParent(&parent, false);
    ExpectNear(other.Position(), {12, 0, 0}); // 1 forward, scaled by 2, turned right
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
    parent.SetPosition({0, 0, 0});
    ExpectNear(other.Position(), {2, 0, 0}); // children follow a moved parent
    EXPECT_EQ(parent.Find("o"), &other);
    EXPECT_EQ(parent.GetChild(0), &child);
    other.SetSiblingIndex(0);
    EXPECT_EQ(parent.GetChild(0), &other);
}

TEST(Transform, PlacingAChildOfAParentScaledToNothingKeepsItFinite) {
    Engine engine;
    Transform& parent = GameObject::Create("p")->transform();
    parent.SetLocalScale(Vec3(0.0f));
    Transform& child = GameObject::Create("c", &parent)->transform();
    child.SetLocalPosition({1, 2, 3});
    // Under a scale of zero every local position lands on the parent's origin, so none can give
    // (5, 0, 0). Both world setters leave the local position as it was, which shows again once the
    // scale is 1.
    child.SetPosition({5, 0, 0});
    child.SetPositionAndRotation({5, 0, 0}, Quat(1, 0, 0, 0));
    ExpectNear(child.LocalPosition(), {1, 2, 3});
    parent.SetLocalScale(Vec3(1.0f));
    ExpectNear(child.Position(), {1, 2, 3});
}

TEST(Transform, HidingAParentHidesChildren) {
    Engine engine;
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform());
    c->SetTag("Waypoint");
    EXPECT_EQ(GameObject::FindWithTag("Waypoint"), c);
    p->SetActive(false);
    // The child's own flag stays on; only the state worked out through its parents is off. That is
    // why leaving the hidden parent is enough to bring it back, and why Find, which skips inactive
    // objects, misses it meanwhile.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST(Transform, ReparentingTellsTheComponentsOfTheMovedTree) {
    Engine engine;
    struct Watcher : Component {
        // Points at a counter owned by the test, which has to outlive the component.
        int* count;
        explicit Watcher(int* c) : count(c) {}
        void OnTransformParentChanged() override { ++*count; }
    };
    int rootCalls = 0, childCalls = 0, otherCalls = 0;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    GameObject* other = GameObject::Create("other");
    root->AddComponent<Watcher>(&rootCalls);
    child->AddComponent<Watcher>(&childCalls);
    other->AddComponent<Watcher>(&otherCalls);
    root->transform().SetParent(&other->transform());
    EXPECT_EQ(rootCalls, 1);
    EXPECT_EQ(childCalls, 1) << "descendants hear of it too";
    EXPECT_EQ(otherCalls, 0) << "the new parent is not moved";
    root->transform().SetParent(&other->transform());
    EXPECT_EQ(rootCalls, 1) << "same parent again changes nothing";
}

TEST(Transform, ItsListenerHearsOfEveryChangeAboveItOnceUntilItIsRead) {
    Engine engine;
    struct Counter : TransformListener {
        int calls = 0;
        void TransformChanged(Transform&) override { ++calls; }
    } heard;
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &middle->transform());
    GameObject* elsewhere = GameObject::Create("elsewhere");
    Transform& t = leaf->transform();
    t.SetListener(&heard);
    // Reading the matrix arms the listener: the next change above or on the leaf is reported,
    // later ones are not until it is read again.
    t.LocalToWorldMatrix();
    // One change for each way to move the leaf: an ancestor's position, rotation and scale, a new
    // parent, and its own position.
    const std::function<void()> changes[] = {
        [&] { root->transform().SetPosition({1, 2, 3}); },
        [&] { middle->transform().SetLocalEulerAngles({0, 30, 0}); },
        [&] { root->transform().SetLocalScale(Vec3(2.0f)); },
        [&] { middle->transform().SetParent(&elsewhere->transform()); },
        [&] { t.SetLocalPosition({0, 1, 0}); },
    };
    int expected = 0;
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(heard.calls, ++expected);
        root->transform().Translate({1, 0, 0}); // unread since: not told again
        middle->transform().Translate({1, 0, 0});
        EXPECT_EQ(heard.calls, expected);
        // Arms the listener for the next change; without this read the next round would count
        // nothing.
        t.LocalToWorldMatrix();
    }
    // The fourth change moved middle from root to elsewhere, so the leaf now hangs below
    // elsewhere.
    elsewhere->transform().SetPosition({0, 0, 5});
    EXPECT_EQ(heard.calls, ++expected) << "the new parent's moves reach it";
    t.LocalToWorldMatrix();
    // The setters below write the values already held, right after a read, so a false report would
    // raise both the count and the version.
    const uint32_t version = t.Version();
    Transform& m = middle->transform();
    elsewhere->transform().SetPositionAndRotation({0, 0, 5}, Quat(1, 0, 0, 0));
    m.SetLocalRotation(m.LocalRotation());
    m.SetLocalScale(m.LocalScale());
    t.SetLocalPosition(t.LocalPosition());
    EXPECT_EQ(heard.calls, expected) << "setting the pose it has is no change";
    EXPECT_EQ(t.Version(), version);
    // The listener is a local declared after the engine and dies before it, so the leaf must let
    // go of it. The read that follows makes sure that silence comes from the removal and not from
    // an unread change.
    t.SetListener(nullptr);
    t.LocalToWorldMatrix();
    root->transform().SetPosition({0, 0, 0});
    elsewhere->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(heard.calls, expected);
}

TEST(MathHelpers, AnglesAndBlends) {
    EXPECT_FLOAT_EQ(Mathf::SignedAngle(350.0f), -10.0f);
    // 180 stays positive: the range excludes -180 and includes 180.
    EXPECT_FLOAT_EQ(Mathf::SignedAngle(180.0f), 180.0f);
    // The short way across zero, 20 degrees, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
    // Halfway between two unit quaternions the normalised blend gives the exact middle angle;
    // elsewhere it need not.
    Quat half = NLerp(Quat(1, 0, 0, 0), EulerToQuat({0, 90, 0}), 0.5f);
    EXPECT_NEAR(QuatToEuler(half).y, 45.0f, 0.01f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
}

} // namespace
