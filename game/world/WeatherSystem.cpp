/*
 * Cycles through the weather presets and pushes the chosen one into the renderer's settings, the
 * sun, the lit windows and the rain emitters. SelectedWeather is the shared state: Start draws it,
 * GoNextWeather advances it, and Current and ApplyFog read it. Values are written when the preset
 * changes, not each frame, so whatever other code overwrites stays that way until the next change
 * or an ApplyFog call.
 */
#include "game/world/WeatherSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

engine::Ref<WeatherSystem> WeatherSystem::instance;

namespace {
// Splashes on the ground per raindrop emitted.
constexpr float kSplashPerDrop = 0.04f;
} // namespace

void WeatherSystem::Awake() { engine::RegisterSingleInstance(instance, this); }

void WeatherSystem::Start() {
    // Without presets there is nothing to pick from (and no index to wrap): the scene's look stays.
    if (!WeatherMode.empty()) SelectedWeather = engine::Random::Range(0, static_cast<int>(WeatherMode.size()));
    // With five presets, a draw of 4 wraps and shows preset 0. With none this call returns at
    // once.
    GoNextWeather();
    RainOnOff(true);
}

void WeatherSystem::Update() {
    if (engine::Input::GetKeyDown(engine::Key::G)) GoNextWeather();
}

const Weather* WeatherSystem::Current() const {
    // SelectedWeather is public, so it is checked on each read. An empty list also ends here,
    // since 0 >= 0.
    if (SelectedWeather < 0 || SelectedWeather >= static_cast<int>(WeatherMode.size())) return nullptr;
    return &WeatherMode[static_cast<size_t>(SelectedWeather)];
}

std::string WeatherSystem::CurrentName() const {
    const Weather* w = Current();
    return w ? w->name : std::string();
}

void WeatherSystem::GoNextWeather() {
    if (WeatherMode.empty()) return;
    SelectedWeather += 1;
    if (SelectedWeather >= static_cast<int>(WeatherMode.size())) SelectedWeather = 0;
    const Weather& p = WeatherMode[static_cast<size_t>(SelectedWeather)];
    // ApplyFog finds its preset through SelectedWeather, so it must run after the index has moved.
    ApplyFog();
    if (auto* renderer = gameObject().engine().GetSystem<engine::Renderer>()) {
        engine::RenderSettings& s = renderer->Settings();
        // A preset without a sky keeps the one already showing; the other values are overwritten
        // every time.
        if (p.SkyboxMat) s.skybox = p.SkyboxMat;
        s.ambientLight = p.Ambient;
        s.night = p.night;
    }
    if (LitWindows) LitWindows->SetColor("_EmissionColor", p.WindowGlow);
    if (Sun) {
        Sun->color = p.SunColor;
        Sun->intensity = p.SunIntensity;
    }
    if (RainParticle) {
        RainParticle->emissionRate = p.RainVolume;
        // This replaces the parent's whole local rotation, so any x or y tilt it had becomes zero.
        if (engine::Transform* rain = RainParticle->transform().Parent())
            rain->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, p.RainAngle));
    }
    // A RainVolume of 1000 gives 40 splashes per second, and a dry preset gives none.
    if (RainSplashParticle) RainSplashParticle->emissionRate = p.RainVolume * kSplashPerDrop;
}

void WeatherSystem::ApplyFog() {
    const Weather* p = Current();
    auto* renderer = gameObject().engine().GetSystem<engine::Renderer>();
    if (!p || !renderer) return;
    engine::RenderSettings& s = renderer->Settings();
    s.fog = true;
    s.fogColor = p->FogColor;
    s.fogStart = p->Fog_Start;
    s.fogEnd = p->Fog_End;
}

// Switches the rain's parent object and leaves emissionRate alone, so a preset chosen while the
// rain is hidden has its rate in place when it is shown again.
void WeatherSystem::RainOnOff(bool Status) {
    if (!RainParticle) return;
    if (engine::Transform* rain = RainParticle->transform().Parent()) rain->gameObject().SetActive(Status);
}
