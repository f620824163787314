// Building cars on the player's rig, as the garage does each time the player browses to a car or
// taps a wheel: the body from its model, and four wheels.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/garage/GarageComponentTypes.h"
#include "game/vehicle/PlayerCar.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Garage {
    Garage() {
        engine::RegisterUiComponentTypes();
        RegisterGarageComponentTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        car = AttachCarAndUpgrades(*BuildPlayerCar({0, 0, 0}, 0));
        car->SetEnabled(false);
    }
    engine::Engine engine;
    CarAndUpgrades* car = nullptr;
};

void BM_BrowseToACar(benchmark::State& state) {
    Garage g;
    int code = 0;
    for (auto _ : state) {
        g.car->OpenSelectedCar(code);
        code = (code + 1) % 39;
        g.engine.Frame(0.0f); // the previous body goes
    }
}
BENCHMARK(BM_BrowseToACar)->Unit(benchmark::kMillisecond);

void BM_ChangeTheWheels(benchmark::State& state) {
    Garage g;
    g.car->OpenSelectedCar(7);
    int wheel = 0;
    for (auto _ : state) {
        g.car->WheelOpen(wheel);
        wheel = (wheel + 1) % 54;
        g.engine.Frame(0.0f);
    }
}
BENCHMARK(BM_ChangeTheWheels)->Unit(benchmark::kMillisecond);

} // namespace
