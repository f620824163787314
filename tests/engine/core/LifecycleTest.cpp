/*
 * Checks when the engine runs component callbacks and when objects come and go. Recorder
 * components append their callback names to the global g_calls, and tests compare that list after
 * stepping the fixture's engine, clearing it to leave out calls they are not about. Some effects
 * show at once, such as Awake inside AddComponent on an active object; destruction and scene
 * loading wait for the end of the frame, so those tests call Frame before checking the outcome.
 */
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    // g_calls outlives the fixture, so it may hold entries from the test before.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(Lifecycle, CallbacksRunInOrderOverFramesAndDestruction) {
    GameObject* o = GameObject::Create("car");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    Destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    // The doomed object still gets the full set of step callbacks in its last frame; OnDisable and
    // OnDestroy follow at the end.
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, HiddenObjectsWaitForAwakeAndStopUpdating) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    parent->SetActive(false);
    // The child's own active flag is untouched; it is inactive through its parent, which is enough
    // to hold back Awake.
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_calls.empty()) << "no Awake on an inactive object";
    EXPECT_FALSE(child->ActiveInHierarchy());
    engine.Frame(0.02f);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    engine.Frame(0.02f);
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c.OnDisable");
    g_calls.clear();
    engine.Frame(0.02f);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, SceneObjectsAreAllCreatedBeforeAnyAwake) {
    std::vector<std::string> seen;
    struct Peer : Component {
        std::vector<std::string>* seen;
        explicit Peer(std::vector<std::string>* s) : seen(s) {}
        // The object named first is created before second, so an Awake run straight from
        // AddComponent would record "second missing".
        void Awake() override { seen->push_back(GameObject::Find("second") ? "second exists" : "second missing"); }
    };
    engine.RegisterScene(1, "main", [&](Engine& e) {
        e.CreateObject("first")->AddComponent<Peer>(&seen);
        e.CreateObject("second");
    });
    GameObject* old = GameObject::Create("old");
    GameObject* keeper = GameObject::Create("keeper");
    keeper->SetSurvivesSceneLoad(true);
    Ref<GameObject> oldRef = old;
    engine.LoadScene(1);
    EXPECT_TRUE(oldRef) << "loading waits for the end of the frame";
    engine.Frame(0.02f);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(seen, std::vector<std::string>{"second exists"});
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
}

TEST_F(Lifecycle, ReferencesBecomeNullAfterDestruction) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("child", &o->transform());
    Ref<GameObject> objectRef = o, childRef = child;
    Ref<Recorder> componentRef = r;
    // A reference to the base class made from one to Recorder follows the same component and goes
    // null with it.
    Ref<Component> baseRef = componentRef;
    Destroy(o);
    EXPECT_TRUE(objectRef && componentRef);
    engine.Frame(0.02f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef) << "children die with their parent";
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentMidFrameKeepsOthersRunning) {
    struct Killer : Component {
        Ref<Component> victim; // reads as null once the victim is gone, so later frames destroy nothing
        explicit Killer(Component* v) : victim(v) {}
        // From the second frame on this passes null to Destroy, which has to accept it.
        void Update() override { Destroy(victim.get()); }
    };
    GameObject* o = GameObject::Create("o");
    auto* victim = o->AddComponent<Recorder>("v");
    o->AddComponent<Killer>(victim);
    Ref<Recorder> ref = victim;
    engine.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    g_calls.clear();
    engine.Frame(0.02f);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesButKeepsAwake) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    r->SetEnabled(false);
    g_calls.clear();
    engine.Frame(0.02f);
    EXPECT_TRUE(g_calls.empty());
    r->SetEnabled(true);
    engine.Frame(0.02f);
    // No second Awake: it ran when the component was added. Start had been held back until the
    // first frame in which the component is enabled.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

// The engine stops calling a per-step callback a class leaves alone; those a class (or its
// parent class) overrides keep running every frame, in the order the components were enabled,
// also after being disabled and enabled again.
TEST_F(Lifecycle, OnlyOverriddenStepCallbacksKeepRunningInEnableOrder) {
    struct UpdateOnly : Component {
        std::string id;
        explicit UpdateOnly(std::string name) : id(std::move(name)) {}
        void Update() override { g_calls.push_back(id + ".Update"); }
    };
    // Has no Update of its own, so a check limited to the class itself would miss the inherited
    // one.
    struct Inherits : UpdateOnly {
        using UpdateOnly::UpdateOnly;
    };
    struct Silent : Component {};
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Silent>();
    o->AddComponent<UpdateOnly>("u");
    o->AddComponent<Silent>();
    auto* late = o->AddComponent<Recorder>("r");
    o->AddComponent<Inherits>("i");
    g_calls.clear();
    // The calls go phase by phase, not component by component: the Update of u, r and i all run
    // before the LateUpdate of r.
    const std::vector<std::string> frame = {"r.FixedUpdate", "u.Update", "r.Update", "i.Update", "r.LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        engine.Frame(0.02f);
        // Start comes in the first frame only; dropping it lets one expected list serve all three
        // frames.
        std::erase(g_calls, "r.Start");
        EXPECT_EQ(g_calls, frame) << "frame " << i;
        g_calls.clear();
    }
    late->SetEnabled(false);
    late->SetEnabled(true);
    g_calls.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "u.Update", "i.Update", "r.Update", "r.LateUpdate"}))
        << "enabled again: last in the order";
}

// instance is a Ref, so it reads as null once the registered component is destroyed, which lets a
// later one register.
struct Controller : Component {
    static inline Ref<Controller> instance;
    bool registered = false;
    void Awake() override { registered = RegisterSingleInstance(instance, this); }
};

TEST_F(Lifecycle, SecondInstanceDestroysTheRegisteredOneAndStaysUnregistered) {
    auto* first = GameObject::Create("a")->AddComponent<Controller>();
    EXPECT_TRUE(first->registered);
    EXPECT_EQ(Controller::instance.get(), first);
    auto* second = GameObject::Create("b")->AddComponent<Controller>();
    // The newcomer fails to register and the earlier one is gone after the next frame, so for a
    // while nobody is registered; third then finds the place free.
    EXPECT_FALSE(second->registered);
    Ref<Controller> secondRef = second;
    engine.Frame(0.02f);
    EXPECT_FALSE(Controller::instance) << "the registered one was destroyed; nobody took its place";
    EXPECT_TRUE(secondRef);
    auto* third = GameObject::Create("c")->AddComponent<Controller>();
    EXPECT_TRUE(third->registered);
}

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndWakesTheCopy) {
    GameObject* o = GameObject::Create("car");
    o->SetTag("Player");
    o->transform().SetPosition({1, 2, 3});
    o->AddComponent<Recorder>("x");
    GameObject::Create("wheel", &o->transform())->transform().SetLocalPosition({0, 0, 2});
    // Drops the original's own calls, so the list checked below holds just those made by
    // Instantiate, which wakes the copy before it returns.
    g_calls.clear();
    GameObject* copy = Instantiate(*o);
    EXPECT_NE(copy, o);
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->transform().Position(), Vec3(1, 2, 3));
    ASSERT_NE(copy->transform().Find("wheel"), nullptr);
    // The wheel's local (0, 0, 2) is added to the copied car at (1, 2, 3), giving (1, 2, 5).
    EXPECT_EQ(copy->transform().Find("wheel")->Position(), Vec3(1, 2, 5));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    EXPECT_NE(copy->GetComponent<Recorder>(), o->GetComponent<Recorder>());
}

TEST_F(Lifecycle, NamedMessagesReachActiveChildren) {
    struct Listener : Component {
        int calls = 0;
        void CheckController() { ++calls; }
        // Ties the text name to the method, so that BroadcastMessage can reach it by string.
        CD_OPERATIONS(Listener, {"CheckController", &Listener::CheckController})
    };
    GameObject* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", &root->transform())->AddComponent<Listener>();
    GameObject* hidden = GameObject::Create("hidden", &root->transform());
    auto* b = hidden->AddComponent<Listener>();
    // Hidden after b was added, so b is skipped because its object is inactive now, not because it
    // had yet to wake.
    hidden->SetActive(false);
    root->BroadcastMessage("CheckController");
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 0);
}

} // namespace
