#include "game/scene/SceneComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/garage/GarageComponentTypes.h"
#include "game/localization/LocalizationComponentTypes.h"
#include "game/ui/AppearAnimation.h"
#include "game/ui/FollowCamera.h"
#include "game/ui/JustRotate.h"
#include "game/ui/ShowHide.h"

using engine::ComponentTypes;
using engine::FieldReader;

namespace {

void RegisterSceneParts() {
    ComponentTypes::Register<engine::Camera>("Camera", [](engine::Camera& c, FieldReader& r) {
        r.Read("fieldOfView", c.fieldOfView);
        r.Read("nearClip", c.nearClip);
        r.Read("farClip", c.farClip);
        r.Read("depth", c.depth);
        r.ReadEnum("clearFlags", c.clearFlags,
                   {{"Sky", engine::CameraClear::Sky},
                    {"SolidColor", engine::CameraClear::SolidColor},
                    {"DepthOnly", engine::CameraClear::DepthOnly},
                    {"Nothing", engine::CameraClear::Nothing}});
        r.Read("backgroundColor", c.backgroundColor);
    });
    ComponentTypes::Register<engine::OrbitCamera>("OrbitCamera", [](engine::OrbitCamera& o, FieldReader& r) {
        r.Read("pivot", o.pivot);
        r.Read("distance", o.distance);
        r.Read("pitch", o.pitch);
        r.Read("minPitch", o.minPitch);
        r.Read("maxPitch", o.maxPitch);
        r.Read("autoRotateSpeed", o.autoRotateSpeed);
        r.Read("dragDegreesPerPixel", o.dragDegreesPerPixel);
        r.Read("resumeAfterSeconds", o.resumeAfterSeconds);
        r.Read("easeSeconds", o.easeSeconds);
    });
    ComponentTypes::Register<engine::ParticleSystem>("ParticleSystem", [](engine::ParticleSystem& p, FieldReader& r) {
        engine::ParticleLook look = p.look;
        r.ReadEnum("look", look,
                   {{"Smoke", engine::ParticleLook::Smoke},
                    {"Flame", engine::ParticleLook::Flame},
                    {"Spark", engine::ParticleLook::Spark},
                    {"Rain", engine::ParticleLook::Rain}});
        p.ApplyLook(look);
        r.Read("emissionRate", p.emissionRate);
        r.Read("maxParticles", p.maxParticles);
        r.Read("minSize", p.minSize);
        r.Read("maxSize", p.maxSize);
        r.Read("minSpeed", p.minSpeed);
        r.Read("maxSpeed", p.maxSpeed);
        r.Read("minLifetime", p.minLifetime);
        r.Read("maxLifetime", p.maxLifetime);
        r.Read("endSize", p.endSize);
        r.Read("startColor", p.startColor);
        r.Read("endColor", p.endColor);
        r.Read("gravity", p.gravity);
        r.Read("coneAngle", p.coneAngle);
    });
    ComponentTypes::Register<engine::BoxCollider>("BoxCollider", [](engine::BoxCollider& b, FieldReader& r) {
        engine::Vec3 center = b.Center(), size = b.Size();
        r.Read("center", center);
        r.Read("size", size);
        b.SetCenter(center);
        b.SetSize(size);
    });
}

void RegisterGameParts() {
    ComponentTypes::Register<JustRotate>("JustRotate", [](JustRotate& j, FieldReader& r) {
        r.Read("canRotate", j.canRotate);
        r.Read("speed", j.speed);
    });
    ComponentTypes::Register<ShowHide>("ShowHide", [](ShowHide&, FieldReader&) {});
    ComponentTypes::Register<AppearAnimation>("AppearAnimation", [](AppearAnimation& a, FieldReader& r) {
        r.Read("duration", a.duration);
        r.Read("startScale", a.startScale);
        r.Read("offset", a.offset);
        r.Read("holdSeconds", a.holdSeconds);
        r.Read("fadeSeconds", a.fadeSeconds);
    });
    ComponentTypes::Register<FollowCamera>("FollowCamera", [](FollowCamera& f, FieldReader& r) {
        r.Read("viewportPoint", f.viewportPoint);
        r.Read("distance", f.distance);
    });
}

} // namespace

void RegisterSceneComponentTypes() {
    engine::RegisterUiComponentTypes();
    engine::RegisterRenderComponentTypes();
    Vantrel::RegisterLocalizationComponentTypes();
    RegisterGarageComponentTypes();
    RegisterSceneParts();
    RegisterGameParts();
}
