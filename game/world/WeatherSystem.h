#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/Weather.h"

#include <memory>
#include <vector>

namespace engine {
class Light;
class Material;
class ParticleSystem;
} // namespace engine

// The city's weather: a cycle of presets. Before the first frame it picks a random preset and
// advances from it, so the first shown is random too; the race preparation, the closing of a
// result and the G key advance it. The garage hides the rain and sets its own fog; the city
// view re-applies the preset's fog when it returns (GameUiController). One instance, registered
// as WeatherSystem::instance.
class WeatherSystem : public engine::Component {
public:
    static engine::Ref<WeatherSystem> instance;

    std::vector<Weather> WeatherMode; // in cycle order
    int SelectedWeather = 0;
    engine::Ref<engine::ParticleSystem> RainParticle; // its parent holds the whole rain effect
    engine::Ref<engine::ParticleSystem> RainSplashParticle;
    engine::Ref<engine::Light> Sun;
    std::shared_ptr<engine::Material> LitWindows; // the city's window panes that light up

    void Awake() override;
    void Start() override;
    void Update() override;

    void GoNextWeather();
    void RainOnOff(bool Status);
    // The current preset's fog, as the city view shows it.
    void ApplyFog();
    // The current preset's name; "" without presets.
    std::string CurrentName() const;

private:
    const Weather* Current() const;
};
