// Animators on game time: states and transitions on bool and float parameters, blends, exit
// times, key-framed and wave curves, fade groups, and the pose left to others.
#include "engine/animation/Animator.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/FadeGroup.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A figure: waits, walks (bobbing and swinging an arm), is knocked down, and gets up by itself.
constexpr const char* kFigure = R"({
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Down", "type": "bool"},
                 {"name": "Pace", "type": "float", "default": 1}],
  "states": [{"name": "Wait", "clip": "Wait"}, {"name": "Walk", "clip": "Walk", "speedParameter": "Pace"},
             {"name": "Fall", "clip": "Fall"}, {"name": "GetUp", "clip": "GetUp"}],
  "transitions": [
    {"from": "Any", "to": "Fall", "when": [{"parameter": "Down", "is": true}], "blend": 0},
    {"from": "Wait", "to": "Walk", "when": [{"parameter": "Walk", "is": true}, {"parameter": "Pace", "above": 0.1}], "blend": 0.5},
    {"from": "Walk", "to": "Wait", "when": [{"parameter": "Walk", "is": false}], "blend": 0.5},
    {"from": "Fall", "to": "GetUp", "when": [{"parameter": "Down", "is": false}], "exitTime": 1, "blend": 0},
    {"from": "GetUp", "to": "Wait", "exitTime": 1, "blend": 0}],
  "clips": [
    {"name": "Wait", "length": 1, "loop": true, "curves": [{"path": "Body", "property": "PositionY", "keys": [[0, 1], [1, 1]]}]},
    {"name": "Walk", "length": 1, "loop": true, "curves": [
      {"path": "Body", "property": "PositionY", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
      {"path": "Body/Arm", "property": "RotationX", "wave": {"amplitude": 30, "period": 1}}]},
    {"name": "Fall", "length": 0.5, "curves": [{"path": "Body", "property": "RotationX", "keys": [[0, 0], [0.5, 90]]}]},
    {"name": "GetUp", "length": 1, "curves": [{"path": "Body", "property": "RotationX", "keys": [[0, 90], [1, 0]]}]}]
})";

// Parses controller text in the same way for the fixture and for the malformed cases. The prefix
// given to the reader is what MistakesAreNamedWithTheirPlace later looks for in each error
// message.
std::shared_ptr<const AnimatorController> Read(const char* text) {
    Json json = Json::parse(text);
    FieldReader r(json, "test: ");
    auto c = AnimatorController::Read(r);
    r.Finish();
    return c;
}

// Builds a three-level figure whose names matter: the curve paths "Body" and "Body/Arm" are
// relative to the root that carries the animator, so renaming an object here means changing
// kFigure too. The engine is a member, so it exists before the constructor body creates objects.
class Animators : public ::testing::Test {
protected:
    Animators() {
        GameObject* root = GameObject::Create("Figure");
        body = GameObject::Create("Body", &root->transform());
        arm = GameObject::Create("Arm", &body->transform());
        // The height of 1 agrees with the Wait clip. The 0.3 sideways is touched by no curve,
        // which lets a test show that unanimated axes keep their value.
        body->transform().SetLocalPosition({0.3f, 1.0f, 0});
        animator = root->AddComponent<Animator>();
        animator->controller = Read(kFigure);
    }
    void Seconds(float s) {
        // Small fixed frames let transitions and blends advance as they would in play. Adding 0.5
        // rounds to the nearest frame count, so that 0.24 s gives 24 frames even if the float
        // division lands just under 24.
        for (int i = 0; i < int(s / 0.01f + 0.5f); ++i) engine.Frame(0.01f);
    }
    float BodyY() const { return body->transform().LocalPosition().y; }
    // Maps angles above 180 to their negative equivalent, so a swing read back as 330 compares as
    // -30.
    float Signed(float a) const { return a > 180 ? a - 360 : a; }

    Engine engine;
    GameObject *body, *arm;
    Animator* animator;
};

} // namespace

TEST_F(Animators, WalkingBlendsInBobsAndSwingsAndWaitingBlendsOut) {
    Seconds(0.2f);
    EXPECT_EQ(animator->CurrentState(), "Wait");
    // 0.05 is under the 0.1 that the Wait to Walk transition asks of Pace, so setting Walk alone
    // must not start the walk.
    animator->SetFloat("Pace", 0.05f);
    animator->SetBool("Walk", true);
    Seconds(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Wait") << "both conditions must hold";
    animator->SetFloat("Pace", 1);
    engine.Frame(0.01f);
    EXPECT_EQ(animator->CurrentState(), "Walk");
    Seconds(0.24f); // a quarter through the walk, half through the blend: 1 + 0.1 × 0.5
    EXPECT_NEAR(BodyY(), 1.05f, 0.01f);
    Seconds(0.25f);
    EXPECT_NEAR(BodyY(), 1.2f, 0.01f) << "the top of the step once blended in";
    EXPECT_NEAR(body->transform().LocalPosition().x, 0.3f, 1e-5f) << "what no clip moves stays";
    Seconds(0.25f); // three quarters of the wave
    // The wave has amplitude 30 and period 1, so at 0.75 s it stands at 30 × sin(270°) = -30. The
    // half-second blend is over by then and no longer weakens it.
    EXPECT_NEAR(Signed(arm->transform().LocalEulerAngles().x), -30.0f, 1.0f);
    animator->SetFloat("Pace", 2);
    float before = animator->NormalizedTime();
    // The clip lasts 1 s, so 0.1 s at pace 2 adds 0.2. Starting near 0.75 it ends near 0.95, short
    // of the loop point, so the plain difference is enough.
    Seconds(0.1f);
    EXPECT_NEAR(animator->NormalizedTime() - before, 0.2f, 0.01f) << "the pace parameter speeds the clip";
    animator->SetBool("Walk", false);
    // Longer than the 0.5 s blend back to Wait, which is why the height can then be checked so
    // tightly.
    Seconds(0.6f);
    EXPECT_EQ(animator->CurrentState(), "Wait");
    EXPECT_NEAR(BodyY(), 1.0f, 1e-4f);
}

TEST_F(Animators, AKnockDownHoldsUntilReleasedThenGetsUpAndWaits) {
    animator->SetBool("Down", true);
    Seconds(0.3f);
    EXPECT_EQ(animator->CurrentState(), "Fall");
    // Brings the total to 1.3 s against a clip of 0.5 s that does not loop. Down is still true all
    // this time, so the transition from Any keeps having its condition met.
    Seconds(1.0f);
    EXPECT_NEAR(Signed(body->transform().LocalEulerAngles().x), 90.0f, 0.5f) << "the last frame is held";
    EXPECT_EQ(animator->CurrentState(), "Fall") << "from any state but itself: no restart";
    animator->SetBool("Down", false);
    // One frame is enough: the fall has long passed its exit time of 1, the released parameter was
    // the last thing missing, and the blend is 0.
    engine.Frame(0.01f);
    EXPECT_EQ(animator->CurrentState(), "GetUp");
    Seconds(1.05f);
    EXPECT_EQ(animator->CurrentState(), "Wait") << "the exit time moves on by itself";
    EXPECT_NEAR(Signed(body->transform().LocalEulerAngles().x), 0.0f, 0.5f);
}

TEST_F(Animators, NothingMovesWhileTheGameIsPaused) {
    animator->SetBool("Walk", true);
    // Stops beyond the blend and between the keys at 0.5 and 1, where the body is sinking. Any
    // time leaking through the pause would therefore change the pose.
    Seconds(0.6f);
    Vec3 posed = body->transform().LocalPosition();
    float played = animator->NormalizedTime();
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_EQ(body->transform().LocalPosition(), posed);
    EXPECT_EQ(animator->NormalizedTime(), played);
    // The scale is set through a static call rather than on the fixture's engine, so it is put
    // back here. The checks above are EXPECT and not ASSERT, so this line is reached even when
    // they fail.
    Time::SetTimeScale(1);
}

TEST(AnimatorPanels, AFadeGroupFadesAndAPanelScales) {
    Engine engine;
    GameObject* panel = GameObject::Create("Panel");
    auto* fade = panel->AddComponent<FadeGroup>();
    fade->alpha = 0;
    auto* animator = panel->AddComponent<Animator>();
    // These curves give no path and so drive the animator's own object, its fade group included.
    animator->controller = Read(R"({
      "parameters": [{"name": "Open", "type": "bool"}],
      "states": [{"name": "Closed"}, {"name": "Open", "clip": "Open"}],
      "transitions": [{"from": "Closed", "to": "Open", "when": [{"parameter": "Open", "is": true}], "blend": 0}],
      "clips": [{"name": "Open", "length": 0.5, "curves": [
        {"property": "Alpha", "keys": [[0, 0], [0.5, 1]]},
        {"property": "ScaleX", "keys": [[0, 0.8], [0.5, 1]]}, {"property": "ScaleY", "keys": [[0, 0.8], [0.5, 1]]}]}]})");
    engine.Frame(0.1f);
    EXPECT_EQ(fade->alpha, 0.0f) << "a state without a clip holds the pose";
    animator->SetBool("Open", true);
    // 26 frames are about half of the 0.5 s clip: alpha near 0.5 and scale near 0.8 + 0.2 × 0.5 =
    // 0.9. The tolerances leave room for a frame more or less.
    for (int i = 0; i < 26; ++i) engine.Frame(0.01f);
    EXPECT_NEAR(fade->alpha, 0.5f, 0.03f);
    EXPECT_NEAR(panel->transform().LocalScale().x, 0.9f, 0.01f);
    EXPECT_EQ(panel->transform().LocalScale().z, 1.0f);
    // Runs past the clip's end, where the last key must hold at exactly 1.
    for (int i = 0; i < 30; ++i) engine.Frame(0.01f);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
}

TEST(AnimatorContent, MistakesAreNamedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each entry pairs a controller with a fragment of the message it must raise. Naming Case in
    // every element lets the loop deduce the type of the braced list.
    for (Case c : {Case{R"({"states": []})", "at least one state"},
                   Case{R"({"states": [{"name": "A", "clip": "Nope"}]})", "no clip named 'Nope'"},
                   Case{R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}],
                           "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "P", "is": true}]}]})", "use above or below"},
                   Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A", "exitTime": 1}]})", "no state named 'B'"},
                   Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "a condition or an exit time"},
                   Case{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "curves": [{"property": "PositionX", "keys": [[1, 0], [0, 1]]}]}]})", "key times go forward"},
                   Case{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "curves": [{"property": "Colour", "keys": [[0, 1]]}]}]})", "expected PositionX"}}) {
        SCOPED_TRACE(c.json);
        try {
            Read(c.json);
            // Reached only if Read returns, since a mistake that goes unnoticed throws nothing and
            // would otherwise pass silently.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("test: "), std::string::npos);
        }
    }
}
