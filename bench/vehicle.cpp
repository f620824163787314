// One physics step of the player's car: the vehicle controller, the car assistant, the
// stabilisers and the wheel effects on the rig's four wheels, plus the physics world stepping the
// car on a flat ground, while it drives in circles with the bend help, nitro and drift scoring.
// And what a pool pays to copy the dressed rig (its references pointed at the copy's parts).
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/CarStats.h"
#include "game/vehicle/PlayerCar.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

void BM_PlayerCarStep(benchmark::State& state) {
    Engine engine;
    PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
    world->GroundMaterials() = {GroundMaterial{}};
    GameObject* car = BuildPlayerCar({0, 0.02f, 0}, 0);
    auto* vc = car->GetComponent<VehicleController>();
    car->GetComponent<CarAssistant>()->SetStats(CarStats::Default());
    vc->gasInput = 0.7f;
    vc->steerInput = 0.5f;
    for (int i = 0; i < 200; ++i) engine.Frame(0.02f); // settle and get going

    double physics = 0, update = 0;
    int steps = 0;
    for (auto _ : state) {
        engine.Frame(0.02f);
        const FrameTiming& t = engine.LastFrameTiming();
        physics += t.physics;
        update += t.update;
        steps += t.fixedSteps;
    }
    state.counters["step_ms"] = (physics + update) / steps;
    state.counters["physics_ms"] = physics / steps;
    state.counters["components_ms"] = update / steps;
    state.counters["speed_kmh"] = vc->Speed();
}

void BM_CopyPlayerCarRig(benchmark::State& state) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* car = BuildPlayerCar({0, 0.02f, 0}, 0);
    DressStandIn(*car);
    for (auto _ : state) {
        GameObject* copy = Instantiate(*car);
        state.PauseTiming();
        Destroy(copy);
        engine.Frame(0.0f);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PlayerCarStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPlayerCarRig)->Unit(benchmark::kMicrosecond);
