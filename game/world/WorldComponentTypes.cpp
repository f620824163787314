/*
 * Teaches the component registry to fill the pedestrian, sidewalk and weather components from
 * content. Each type is registered under its name with a callback that copies fields from a
 * FieldReader into the component. Weather goes one level deeper: each preset is assembled in a
 * local value, its sky colours become a material, and the result is appended to the component's
 * list.
 */
#include "game/world/WorldComponentTypes.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/WeatherSystem.h"

using engine::ComponentTypes;
using engine::FieldReader;

namespace {

// Makes a new material on each call, so no two presets share a sky. The starting colours are used
// wherever a read leaves them untouched.
std::shared_ptr<engine::Material> ReadSky(FieldReader& r) {
    engine::Vec4 top(0.2f, 0.4f, 0.8f, 1.0f), horizon(0.75f, 0.8f, 0.9f, 1.0f), ground(0.4f, 0.4f, 0.4f, 1.0f);
    r.Read("top", top);
    r.Read("horizon", horizon);
    r.Read("ground", ground);
    auto sky = std::make_shared<engine::Material>("Sky");
    sky->SetColor("_TopColor", top);
    sky->SetColor("_HorizonColor", horizon);
    sky->SetColor("_GroundColor", ground);
    return sky;
}

} // namespace

// The names given here are the ones content has to use, so renaming one means changing the content
// too.
void RegisterWorldComponentTypes() {
    ComponentTypes::Register<PedestrianControl>("PedestrianControl", [](PedestrianControl& p, FieldReader& r) {
        r.ReadRef("PedestrianAnimator", p.PedestrianAnimator);
        r.Read("WalkingDistance", p.WalkingDistance);
        r.Read("WalkingValue", p.WalkingValue);
        r.Read("isReturn", p.isReturn);
        r.ReadRef("BoxCol", p.BoxCol);
        r.ReadRef("PedestrianRigid", p.PedestrianRigid);
    });
    ComponentTypes::Register<PedestrianSidewalkControl>("PedestrianSidewalkControl", [](PedestrianSidewalkControl& s, FieldReader& r) {
        r.ReadRef("ActiveSidewalk", s.ActiveSidewalk);
        r.ReadRef("Pedestrians", s.Pedestrians);
    });
    ComponentTypes::Register<WeatherSystem>("WeatherSystem", [](WeatherSystem& w, FieldReader& r) {
        // Appending keeps the presets in the order the callback receives them, which is the order
        // GoNextWeather cycles through.
        r.ReadList("WeatherMode", [&](FieldReader& m) {
            // A fresh preset per call starts from the defaults in Weather, so nothing carries over
            // from the preceding entry.
            Weather p;
            m.Read("name", p.name);
            m.Read("FogColor", p.FogColor);
            m.Read("Fog_Start", p.Fog_Start);
            m.Read("Fog_End", p.Fog_End);
            // If this callback does not run, SkyboxMat stays null and GoNextWeather leaves the
            // current sky in place.
            m.ReadObject("SkyboxMat", [&](FieldReader& sky) { p.SkyboxMat = ReadSky(sky); });
            m.Read("RainVolume", p.RainVolume);
            m.Read("RainAngle", p.RainAngle);
            m.Read("SunColor", p.SunColor);
            m.Read("SunIntensity", p.SunIntensity);
            m.Read("Ambient", p.Ambient);
            m.Read("night", p.night);
            m.Read("WindowGlow", p.WindowGlow);
            w.WeatherMode.push_back(std::move(p));
        });
        r.ReadRef("RainParticle", w.RainParticle);
        r.ReadRef("RainSplashParticle", w.RainSplashParticle);
        r.ReadRef("Sun", w.Sun);
    });
}
