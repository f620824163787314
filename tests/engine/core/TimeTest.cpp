/*
 * Drives a real Engine frame by frame with chosen delta times and counts what its components saw.
 * Scaled time is the common clock: fixed steps, delayed calls and routine waits advance by the
 * frame's delta times the time scale, so scale zero holds them. The expected counts need a clock
 * that starts at zero with scale 1, hence a new Engine per test. The last test needs no engine and
 * covers the seeded random ranges.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Counter : Component {
    int fixed = 0, updates = 0;
    float lastDelta = -1, fixedDelta = -1;
    // Time::deltaTime() gives the fixed step in here and the scaled frame time in Update, so both
    // are recorded.
    void FixedUpdate() override {
        ++fixed;
        fixedDelta = Time::deltaTime();
    }
    void Update() override {
        ++updates;
        lastDelta = Time::deltaTime();
    }
};

TEST(Time, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    Engine engine;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    engine.Frame(0.05f); // owes 2 steps of 0.02, 0.01 carried
    EXPECT_EQ(c->fixed, 2);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(c->lastDelta, 0.05f);
    // The carried 0.01 plus this 0.01 makes one more step of 0.02.
    engine.Frame(0.01f);
    EXPECT_EQ(c->fixed, 3);
    Time::SetTimeScale(0);
    // At scale 0 Update still runs, with a delta of 0; only the unscaled delta shows the 0.5.
    engine.Frame(0.5f);
    EXPECT_EQ(c->fixed, 3);
    EXPECT_EQ(c->updates, 3);
    EXPECT_FLOAT_EQ(c->lastDelta, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_NEAR(Time::time(), 0.06f, 1e-6);
    Time::SetTimeScale(2);
    // 0.02 at scale 2 is 0.04 of game time, so two steps: 3 + 2 = 5.
    engine.Frame(0.02f);
    EXPECT_EQ(c->fixed, 5);
}

TEST(Time, ALongFrameOwesABoundedNumberOfSteps) {
    Engine engine;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // 30 s would owe 1500 steps of 0.02; 16 or 17 cover about a third of a second.
    engine.Frame(30.0f);
    EXPECT_LE(c->fixed, 17);
    EXPECT_GE(c->fixed, 16);
}

struct Timer : Component {
    std::vector<float> fired;
    void Fire() { fired.push_back(Time::time()); }
    void Again() { Invoke("Fire", 0); }
    // Lists the methods that Invoke can reach by name; "Missing" below is not among them.
    CD_OPERATIONS(Timer, {"Fire", &Timer::Fire}, {"Again", &Timer::Again})
};

TEST(DelayedCalls, RunOnceDueInScaledTimeEvenOnHiddenObjects) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    auto* t = o->AddComponent<Timer>();
    t->Invoke("Fire", 0.1f);
    EXPECT_TRUE(t->IsInvoking("Fire"));
    o->SetActive(false);
    // Four frames reach 0.08, short of the 0.1 delay; the fifth makes it due although the object
    // is hidden.
    for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
    EXPECT_TRUE(t->fired.empty());
    engine.Frame(0.02f);
    ASSERT_EQ(t->fired.size(), 1u);
    EXPECT_NEAR(t->fired[0], 0.1f, 1e-5);
    EXPECT_FALSE(t->IsInvoking());
    Time::SetTimeScale(0);
    t->Invoke("Fire", 0.02f);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_EQ(t->fired.size(), 1u) << "paused game time holds delayed calls";
}

TEST(DelayedCalls, CancelRepeatAndDeathOfTheComponent) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    auto* t = o->AddComponent<Timer>();
    t->InvokeRepeating("Fire", 0.02f, 0.04f);
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f); // fires at 0.02, 0.06, 0.10
    EXPECT_EQ(t->fired.size(), 3u);
    t->CancelInvoke("Fire");
    // This frame spans more than two repeat periods, so a repeat that survived the cancel would
    // show.
    engine.Frame(0.1f);
    EXPECT_EQ(t->fired.size(), 3u);
    t->Invoke("Again", 0);
    // Runs Again, which schedules Fire with delay 0; Fire has to wait although it is already due.
    engine.Frame(0.02f);
    EXPECT_EQ(t->fired.size(), 3u) << "a call scheduled by a delayed call waits for the next frame";
    engine.Frame(0.02f);
    EXPECT_EQ(t->fired.size(), 4u);
    t->Invoke("Fire", 0.02f);
    Destroy(t);
    engine.Frame(0.02f);
    engine.Frame(0.02f); // would crash or fire on a dead component if calls outlived it
    {
        ScopedLogCapture log;
        auto* t2 = o->AddComponent<Timer>();
        // The name is looked up at the call, so the error is logged now and nothing is queued.
        t2->Invoke("Missing", 0.1f);
        EXPECT_TRUE(log.Contains("Missing"));
        EXPECT_FALSE(t2->IsInvoking());
    }
}

struct Blinker : Component {
    int ticks = 0;
    bool finished = false;
    Routine Blink() {
        for (int i = 0; i < 3; ++i) {
            ++ticks;
            co_await WaitForSeconds(0.1f);
        }
        finished = true;
    }
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

TEST(Routines, WaitInScaledTimeAndFinish) {
    Engine engine;
    auto* b = GameObject::Create("b")->AddComponent<Blinker>();
    b->StartRoutine(b->Blink());
    EXPECT_EQ(b->ticks, 1) << "runs at once up to its first wait";
    // Five frames make 0.1 s and end the first wait. Ten more end the second and third, and only
    // after the third is finished set.
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
    EXPECT_EQ(b->ticks, 2);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_EQ(b->ticks, 3);
    EXPECT_TRUE(b->finished);
}

TEST(Routines, StopWhenTheObjectIsHiddenOrByHand) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    auto* b = o->AddComponent<Blinker>();
    b->StartRoutine(b->EveryFrame());
    engine.Frame(0.02f);
    EXPECT_EQ(b->ticks, 2);
    o->SetActive(false);
    engine.Frame(0.02f);
    o->SetActive(true);
    engine.Frame(0.02f);
    EXPECT_EQ(b->ticks, 2) << "hiding the object ended the routine for good";
    {
        ScopedLogCapture log;
        o->SetActive(false);
        // A hidden object starts no routine: the id is false and the body does not run even its
        // first step, or the count of 3 below would be 4.
        EXPECT_FALSE(b->StartRoutine(b->EveryFrame()));
        o->SetActive(true);
    }
    RoutineId id = b->StartRoutine(b->EveryFrame());
    EXPECT_TRUE(id);
    b->StopRoutine(id);
    engine.Frame(0.02f);
    EXPECT_EQ(b->ticks, 3);
    // Each start adds one tick at once, 3 to 5; after the stop the frame adds none.
    b->StartRoutine(b->EveryFrame());
    b->StartRoutine(b->EveryFrame());
    b->StopAllRoutines();
    engine.Frame(0.02f);
    EXPECT_EQ(b->ticks, 5);
}

TEST(Random, SeededRangesAreRepeatableAndKeepTheirEnds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0.0f, 1.0f));
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0.0f, 1.0f), first[static_cast<size_t>(i)]);
    bool sawLow = false;
    // Three values are possible, so 2000 draws are certain in practice to hit the included low
    // end.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the integer range excludes its upper end";
        sawLow |= v == 3;
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range gives its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
