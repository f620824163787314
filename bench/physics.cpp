// One fixed step of the physics world: wheeled bodies driving in circles on a 2 km × 2 km ground
// among 500 static boxes and 100 trigger volumes.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// City builds the whole scene in its constructor and runs it until the cars are moving;
// BM_FixedStep then only steps frames and averages what it reads. Car returns a plain pointer to
// each body, kept in City::cars for the final speed. Every trigger volume carries a Counter that
// adds to City::triggerEvents through a pointer, so a City must stay at one address while its
// engine runs.
constexpr float kSpacing = 60.0f; // between the centres of the cars' circles

// Counts what a trigger volume reports, to show the benchmark keeps them busy.
struct Counter : Component {
    // Borrowed, not owned: it points at City::triggerEvents, which must outlive this component's
    // callbacks.
    long* events;
    explicit Counter(long* e) : events(e) {}
    void OnTriggerEnter(Collider&) override { ++*events; }
    void OnTriggerStay(Collider&) override { ++*events; }
    void OnTriggerExit(Collider&) override { ++*events; }
};

// The body sits on the root, while the box and the four wheels are on child objects. The heading
// is in degrees about the vertical axis. Torque and steering are set once and never changed, so
// the car keeps circling without any driver code.
RigidBody* Car(const Vec3& position, float heading) {
    GameObject* root = GameObject::Create("car");
    root->transform().SetPositionAndRotation(position, EulerToQuat({0, heading, 0}));
    GameObject* chassis = GameObject::Create("chassis", &root->transform());
    auto* box = chassis->AddComponent<BoxCollider>();
    // Centre 0.75 and height 0.7 put the box from 0.40 to 1.10 above the root, clear of the
    // ground.
    box->SetCenter({0, 0.75f, 0});
    box->SetSize({1.8f, 0.7f, 4.2f});
    auto* body = root->AddComponent<RigidBody>();
    body->SetMass(1200.0f);
    body->SetDrag(0.1f);
    body->SetCenterOfMass({0, 0.45f, 0});
    // Front pair first, then the rear pair: the index tests below for torque and steering rely on
    // this order.
    const Vec3 mounts[4] = {{-0.8f, 0.45f, 1.35f}, {0.8f, 0.45f, 1.35f}, {-0.8f, 0.45f, -1.35f}, {0.8f, 0.45f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("wheel", &root->transform());
        w->transform().SetLocalPosition(mounts[i]);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = 0.34f;
        wheel->suspensionDistance = 0.2f;
        wheel->forceAppPointDistance = 0.1f;
        wheel->motorTorque = i >= 2 ? 250.0f : 0.0f;
        // With the axles 2.7 m apart, 12 degrees gives a turning radius of about 2.7 / tan(12°) =
        // 12.7 m, which is where the 13 m used for the circles in City comes from. Change one and
        // the triggers and building clearance no longer fit the path.
        wheel->steerAngle = i < 2 ? 12.0f : 0.0f;
    }
    return body;
}

struct City {
    Engine engine;
    std::vector<RigidBody*> cars;
    long triggerEvents = 0;

    explicit City(int carCount) {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        // A fixed seed, so runs with the same car count draw the same sequence.
        Random::InitState(7);
        GameObject* ground = GameObject::Create("ground");
        // Half the box's height of 1 below zero, so its top face lies at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        // Cars on a grid of circles (radius about 13 m) in the middle of the map.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(carCount))));
        std::vector<Vec3> centres;
        for (int i = 0; i < carCount; ++i) {
            // For 15 cars side is 4, so car 5 is in column 1, row 1, and its centre is at (1 - 2)
            // * 60 = -60 on both axes.
            Vec3 c((static_cast<float>(i % side) - side / 2.0f) * kSpacing, 0, (static_cast<float>(i / side) - side / 2.0f) * kSpacing);
            centres.push_back(c);
            // Facing +Z from 13 m to the left of the centre, a right turn carries the car round c.
            cars.push_back(Car(c + Vec3(-13, 0.05f, 0), 0));
        }
        // Measures how far p is from the ring itself, ignoring height. With a margin of 20 every
        // point within 33 m of a centre is refused, the inside of the circle included.
        auto nearCircle = [&](const Vec3& p, float margin) {
            for (const Vec3& c : centres)
                if (std::fabs(glm::length(Vec3(p.x - c.x, 0, p.z - c.z)) - 13.0f) < margin) return true;
            return false;
        };
        // Only accepted positions count, so the loop goes on until 500 buildings stand.
        for (int placed = 0; placed < 500;) {
            Vec3 p(Random::Range(-990.0f, 990.0f), 5, Random::Range(-990.0f, 990.0f));
            if (nearCircle(p, 20.0f)) continue;
            GameObject* b = GameObject::Create("building");
            b->transform().SetPositionAndRotation(p, EulerToQuat({0, Random::Range(0.0f, 90.0f), 0}));
            b->AddComponent<BoxCollider>()->SetSize({Random::Range(8.0f, 30.0f), 10, Random::Range(8.0f, 30.0f)});
            ++placed;
        }
        // Trigger volumes across the cars' circles, so that cars keep entering and leaving them.
        for (int i = 0; i < 100; ++i) {
            const Vec3& c = centres[static_cast<size_t>(i) % centres.size()];
            // Integer division gives the lap over the centres: with 15 cars, trigger 20 goes to
            // circle 5 on lap 1, at 1.7 radians. With 120 cars, only the first 100 circles get
            // one.
            float a = static_cast<float>(i / centres.size()) * 1.3f + 0.4f;
            GameObject* t = GameObject::Create("checkpoint");
            t->SetTag("CheckPoint");
            t->transform().SetPosition(c + Vec3(13 * std::cos(a), 1, 13 * std::sin(a)));
            auto* box = t->AddComponent<BoxCollider>();
            box->SetSize({4, 2, 4});
            box->SetIsTrigger(true);
            t->AddComponent<Counter>(&triggerEvents);
        }
        // 250 frames of 0.02 s are five simulated seconds.
        for (int i = 0; i < 250; ++i) engine.Frame(0.02f); // settle and get going
    }
};

void BM_FixedStep(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    // Drops the events counted while settling, so the average covers measured frames only.
    city.triggerEvents = 0;
    double physicsMs = 0;
    for (auto _ : state) {
        city.engine.Frame(0.02f);
        // The benchmark's own time is that of the whole frame; this sums the physics part alone.
        physicsMs += city.engine.LastFrameTiming().physics;
    }
    state.counters["physics_ms"] = physicsMs / static_cast<double>(state.iterations());
    state.counters["trigger_events"] = static_cast<double>(city.triggerEvents) / static_cast<double>(state.iterations());
    float speed = 0;
    for (RigidBody* car : city.cars) speed += glm::length(car->Velocity());
    // A snapshot after the last frame, with 3.6 turning m/s into km/h; a value near zero would
    // mean the cars are not driving.
    state.counters["mean_speed_kmh"] = speed / static_cast<float>(city.cars.size()) * 3.6f;
}

} // namespace

BENCHMARK(BM_FixedStep)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
