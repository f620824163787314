/*
 * Checks which physics events reach which components, how often and in what order. Recorder
 * components write each event into a log that belongs to the test, and Summary reduces the log to
 * one receiver's story with runs of stays counted. The scene fixture supplies the world,
 * ready-made bodies and the stepping, so a test sets up objects, steps and compares summaries.
 * Table-driven tests place their cases side by side along x, so that objects left from one case do
 * not meet those of the next.
 */
#include "PhysicsScene.h"

#include "engine/physics/Collider.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Writes every physics event it gets into a shared log as "who:Event(tag of the other)".
struct Recorder : Component {
    // Borrowed from the test, so it has to live for as long as events can still arrive here.
    std::vector<std::string>* log;
    std::string who;
    std::function<void(Recorder&, const std::string&)> then; // runs after each record
    Recorder(std::vector<std::string>* l, std::string w) : log(l), who(std::move(w)) {}
    // Logs first and then runs the hook, so the event that makes a handler hide or destroy
    // something is itself still in the log.
    void Note(const std::string& what) {
        log->push_back(who + ":" + what);
        if (then) then(*this, what);
    }
    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter(" + o.gameObject().Tag() + ")"); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay(" + o.gameObject().Tag() + ")"); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit(" + o.gameObject().Tag() + ")"); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter(" + c.Tag() + ")"); collisions.push_back(c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay(" + c.Tag() + ")"); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit(" + c.Tag() + ")"); }
    std::vector<Collision> collisions; // enters
};

// One receiver's events, with runs of stays counted: {"Enter", "Stay x31", "Exit"}.
std::vector<std::string> Summary(const std::vector<std::string>& log, const std::string& who) {
    std::vector<std::string> out;
    int stays = 0;
    // Ends a run of stays, if there is one. It is called before each other event and once more at
    // the end, for an overlap that is still going on when the log stops.
    auto flush = [&] {
        if (stays) out.push_back("Stay x" + std::to_string(stays));
        stays = 0;
    };
    for (const std::string& e : log) {
        // Matches only at the start of the entry; the colon keeps one name from matching a longer
        // name that begins with it.
        if (e.rfind(who + ":", 0) != 0) continue;
        std::string what = e.substr(who.size() + 1);
        if (what.find("Stay(") != std::string::npos) {
            ++stays;
            continue;
        }
        flush();
        out.push_back(what);
    }
    flush();
    return out;
}

} // namespace

using Events = PhysicsScene;

// A trigger event goes to the gate, to the object with the collider and to the body above it. The
// car moves through the gate in 30 overlapping steps, reported as one enter and 29 stays, followed
// by the exit. The twists change the scene from inside a handler: hiding the car on the gate's
// enter keeps the event from the other two, and neither hiding nor destroying the car brings an
// exit. A recorder that destroys itself ends only its own events.
TEST_F(Events, TriggerEnterStayExitReachTheTriggerAndTheBodyOnceEachInOrder) {
    enum class Twist { None, HideBodyOnGateEnter, DestroyBodyOnThirdStay, RecorderDestroysItselfOnEnter };
    struct Case {
        const char* name;
        Twist twist;
        std::vector<std::string> gate, chassis, car;
    };
    const std::string enter = "TriggerEnter(Player)", exit = "TriggerExit(Player)";
    const std::string bodyEnter = "TriggerEnter(CheckPoint)", bodyExit = "TriggerExit(CheckPoint)";
    const Case cases[] = {
        {"passes through", Twist::None, {enter, "Stay x29", exit}, {bodyEnter, "Stay x29", bodyExit},
         {bodyEnter, "Stay x29", bodyExit}},
        {"hidden by a handler", Twist::HideBodyOnGateEnter, {enter}, {}, {}},
        {"destroyed by a handler", Twist::DestroyBodyOnThirdStay, {enter, "Stay x3"}, {bodyEnter, "Stay x3"},
         {bodyEnter, "Stay x3"}},
        {"a receiver destroys itself", Twist::RecorderDestroysItselfOnEnter, {enter, "Stay x29", exit},
         {bodyEnter, "Stay x29", bodyExit}, {bodyEnter}},
    };
    world->SetGravity({0, 0, 0});
    float x = 0.0f;
    for (const Case& c : cases) {
        std::vector<std::string> log;
        GameObject* gate = GameObject::Create("gate");
        gate->SetTag("CheckPoint");
        gate->transform().SetPosition({x, 0, 0});
        auto* box = gate->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        Recorder* gateRec = gate->AddComponent<Recorder>(&log, "gate");

        GameObject* car = GameObject::Create("car");
        car->transform().SetPosition({x, 0, -5});
        auto* body = car->AddComponent<RigidBody>();
        Recorder* carRec = car->AddComponent<Recorder>(&log, "car");
        GameObject* chassis = GameObject::Create("chassis", &car->transform());
        // The tag sits on the child with the collider and not on the car, so the gate's log shows
        // that it is handed the collider's object and not the body's.
        chassis->SetTag("Player");
        chassis->AddComponent<SphereCollider>();
        // The car has its own recorder but no collider of its own; it hears of the overlap through
        // this child.
        chassis->AddComponent<Recorder>(&log, "chassis");
        body->SetVelocity({0, 0, 5});
        x += 20.0f;

        switch (c.twist) {
        case Twist::None: break;
        case Twist::HideBodyOnGateEnter:
            gateRec->then = [car](Recorder&, const std::string&) { car->SetActive(false); };
            break;
        case Twist::DestroyBodyOnThirdStay:
            // The count lives inside the lambda, which is why it is mutable, and it counts the
            // car's stays only, as the hook belongs to the car's recorder.
            carRec->then = [car, stays = 0](Recorder&, const std::string& what) mutable {
                if (what.find("Stay") != std::string::npos && ++stays == 3) Destroy(car);
            };
            break;
        case Twist::RecorderDestroysItselfOnEnter:
            carRec->then = [](Recorder& self, const std::string&) { Destroy(&self); };
            break;
        }
        // Far more steps than the crossing takes, so an exit that is due has time to arrive.
        Steps(100);
        EXPECT_EQ(Summary(log, "gate"), c.gate) << c.name;
        EXPECT_EQ(Summary(log, "chassis"), c.chassis) << c.name;
        EXPECT_EQ(Summary(log, "car"), c.car) << c.name;
    }
}

// Stay events go only to whoever takes them, which is looked at every step: a receiver added
// while two colliders already overlap gets the stays from then on.
TEST_F(Events, StaysReachAReceiverAddedDuringAnOverlapThatNobodyTookThemFrom) {
    world->SetGravity({0, 0, 0});
    GameObject* gate = GameObject::Create("gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    GameObject* car = GameObject::Create("car");
    car->SetTag("Player");
    car->AddComponent<RigidBody>();
    car->AddComponent<SphereCollider>();
    // The overlap begins and runs for 10 steps with no receiver on either side.
    Steps(10);
    std::vector<std::string> log;
    gate->AddComponent<Recorder>(&log, "gate");
    Steps(5);
    // No enter is made up afterwards: the enter happened before the recorder was there, and the
    // five steps give five stays.
    EXPECT_EQ(Summary(log, "gate"), std::vector<std::string>{"Stay x5"});
}

// Drops a crate, lets it rest and throws it up again, looking at both sides of the same contact.
// Each side gets the other as the partner and a normal pointing toward itself.
TEST_F(Events, ContactsReportEnterWithImpactAndExitWhenApart) {
    std::vector<std::string> log;
    GameObject* ground = Ground();
    Recorder* groundRec = ground->AddComponent<Recorder>(&log, "ground");
    RigidBody* crate = Box({0, 1.5f, 0}, 3.0f);
    crate->gameObject().SetTag("Crate");
    Recorder* crateRec = crate->gameObject().AddComponent<Recorder>(&log, "crate");
    Steps(60);
    ASSERT_EQ(crateRec->collisions.size(), 1u);
    const Collision& hit = crateRec->collisions[0];
    EXPECT_EQ(hit.gameObject, ground);
    // The ground has no body, so there is none to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The crate's underside starts 1 m above the ground: sqrt(2 * 9.81 * 1) = 4.43 m/s, negative
    // because it moves down.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2.0f * 9.81f * 1.0f), 0.3f) << "the speed it landed with";
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground toward the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    ASSERT_EQ(groundRec->collisions.size(), 1u);
    EXPECT_EQ(groundRec->collisions[0].gameObject, &crate->gameObject());
    EXPECT_EQ(groundRec->collisions[0].rigidbody, crate);
    EXPECT_NEAR(groundRec->collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);

    // Thrown up at 6 m/s it is in the air for 2 * 6 / 9.81 = 1.22 s, just longer than 60 steps of
    // 0.02 s. More steps would let it land and add a second enter to the summary.
    crate->SetVelocity({0, 6, 0});
    Steps(60);
    std::vector<std::string> stays = Summary(log, "crate");
    // The stay count in the middle is left unchecked, since it depends on how the landing settles.
    ASSERT_EQ(stays.size(), 3u);
    EXPECT_EQ(stays[0], "CollisionEnter(Ground)");
    EXPECT_EQ(stays[2], "CollisionExit(Ground)");
    EXPECT_EQ(Summary(log, "ground").back(), "CollisionExit(Crate)");
}

// Static triggers are only looked at again when their transforms change: every way code can put
// one onto a resting body must still be seen at the next step, and taking it away too.
TEST_F(Events, StaticTriggerPutOntoARestingBodyByCodeIsSeen) {
    enum class Way { MoveItself, MoveItsParent, Rescale, Enable };
    struct Case {
        const char* name;
        Way way;
        std::vector<std::string> gate; // after 5 steps on the body and 5 steps taken away
    };
    const std::string enter = "TriggerEnter(Player)", exit = "TriggerExit(Player)";
    const Case cases[] = {
        {"moved itself", Way::MoveItself, {enter, "Stay x4", exit}},
        {"moved by its parent", Way::MoveItsParent, {enter, "Stay x4", exit}},
        {"grown over the body", Way::Rescale, {enter, "Stay x4", exit}},
        {"enabled in place, then disabled", Way::Enable, {enter, "Stay x4"}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        std::vector<std::string> log;
        GameObject* car = GameObject::Create("car");
        car->SetTag("Player");
        car->transform().SetPosition({x, 0, 0});
        car->AddComponent<SphereCollider>();
        // Kinematic, so the body stays in place without turning gravity off, and only the gate can
        // change the overlap.
        car->AddComponent<RigidBody>()->SetIsKinematic(true);

        GameObject* holder = GameObject::Create("holder");
        holder->transform().SetPosition({x, 0, c.way == Way::MoveItsParent ? 10.0f : 0.0f});
        GameObject* gate = GameObject::Create("gate", &holder->transform());
        gate->SetTag("CheckPoint");
        // For Rescale the box, 1 m to each side, starts centred 2.5 m away and ends 1.5 m short of
        // the body's centre. At scale 3 it reaches 3 m and covers that centre.
        gate->transform().SetLocalPosition({0, 0, c.way == Way::MoveItself ? 10.0f : c.way == Way::Rescale ? 2.5f : 0.0f});
        auto* box = gate->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        // For Enable the gate is in the right place from the start and only switched off.
        box->SetEnabled(c.way != Way::Enable);
        gate->AddComponent<Recorder>(&log, "gate");
        x += 20.0f;

        Steps(5);
        // Steps first with the gate away, so the world has already looked at the trigger once and
        // has to notice the later change by itself.
        ASSERT_TRUE(log.empty()) << c.name;
        auto put = [&](bool on) {
            switch (c.way) {
            case Way::MoveItself: gate->transform().SetLocalPosition({0, 0, on ? 0.0f : 10.0f}); break;
            // x was already moved on for the next case, and the lambda sees it by reference, hence
            // the 20 taken off.
            case Way::MoveItsParent: holder->transform().SetPosition({x - 20.0f, 0, on ? 0.0f : 10.0f}); break;
            case Way::Rescale: gate->transform().SetLocalScale(Vec3(on ? 3.0f : 1.0f)); break;
            case Way::Enable: box->SetEnabled(on); break;
            }
        };
        put(true);
        Steps(5);
        put(false);
        Steps(5);
        // Five steps on the body are one enter and four stays. Disabling the collider, unlike
        // moving it away, sends no exit.
        EXPECT_EQ(Summary(log, "gate"), c.gate) << c.name;
    }
}

// Layers told not to meet neither touch nor report each other, whichever side carries the body or
// the trigger; every other pair of layers still does, and queries still see both.
TEST_F(Events, LayersThatDoNotMeetNeitherTouchNorReport) {
    constexpr int kCity = 0, kCar = 9, kSensor = 12;
    // The pair has no order: it is set as sensor and city here and asked for as city and sensor
    // below. The other pair is switched off and on again to show that the setting can be undone.
    world->SetLayersMeet(kSensor, kCity, false);
    world->SetLayersMeet(kCar, kSensor, false);
    world->SetLayersMeet(kCar, kSensor, true); // met again
    EXPECT_FALSE(world->LayersMeet(kCity, kSensor));
    EXPECT_TRUE(world->LayersMeet(kSensor, kCar));

    struct Case {
        const char* name;
        int bodyLayer, floorLayer;
        bool floorIsTrigger, lands;
        std::vector<std::string> floor; // the floor's events over the fall
    };
    const std::string enter = "TriggerEnter(Crate)";
    // A solid pair that meets carries the crate: of 60 steps about 16 go to the fall, and the
    // other 44 are one enter and 43 stays. A trigger that meets reports the crate falling through
    // and does not hold it. On layers that do not meet, the crate falls through in silence.
    const Case cases[] = {
        {"solid on meeting layers", kCar, kCity, false, true, {"CollisionEnter(Crate)", "Stay x43"}},
        {"solid on layers that do not meet", kSensor, kCity, false, false, {}},
        {"trigger on meeting layers", kSensor, kCar, true, false, {enter, "Stay x19", "TriggerExit(Crate)"}},
        {"trigger on layers that do not meet", kCity, kSensor, true, false, {}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        std::vector<std::string> log;
        GameObject* floor = Ground(0.0f, 4.0f, "Floor");
        floor->transform().SetPosition({x, -0.5f, 0});
        floor->SetLayer(c.floorLayer);
        floor->GetComponent<BoxCollider>()->SetIsTrigger(c.floorIsTrigger);
        floor->AddComponent<Recorder>(&log, "floor");
        GameObject* crate = GameObject::Create("crate");
        crate->SetTag("Crate");
        crate->SetLayer(c.bodyLayer); // read as the collider enters the world
        crate->transform().SetPosition({x, 1.0f, 0});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<RigidBody>();
        x += 10.0f;
        Steps(60);
        // A crate that lands rests above y = 0; one that falls for 1.2 s drops about 7 m, to
        // around -6.
        EXPECT_EQ(crate->transform().Position().y > 0.0f, c.lands) << c.name;
        EXPECT_EQ(Summary(log, "floor"), c.floor) << c.name;
        // The ray goes from y = 5 down to -5, so a crate that fell through is already out of reach
        // and the hit must be the floor. The layer pairs do not limit queries, and Collide lets
        // the ray hit triggers.
        EXPECT_TRUE(world->Raycast({x - 10.0f, 5.0f, 0}, {0, -1, 0}, 10.0f, kAllLayers, QueryTriggers::Collide)) << c.name;
        // Both are hidden before the log goes out of scope, as the floor's recorder still points
        // to it.
        floor->SetActive(false);
        crate->SetActive(false);
    }
}
