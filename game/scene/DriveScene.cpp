#include "game/scene/DriveScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ObjectTree.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutFile.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/DriveHud.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/CarStats.h"
#include "game/vehicle/PlayerCar.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kFile = "vehicle/TestGround.json";

void ReadEnvironment(FieldReader& r, Engine& engine) {
    Renderer* renderer = engine.GetSystem<Renderer>();
    RenderSettings s = renderer ? renderer->Settings() : RenderSettings{};
    r.ReadObject("environment", [&](FieldReader& e) {
        auto sky = std::make_shared<Material>("Sky");
        Vec4 top(0.2f, 0.4f, 0.8f, 1.0f), horizon(0.75f, 0.8f, 0.9f, 1.0f), ground(0.4f, 0.4f, 0.4f, 1.0f);
        e.Read("skyTop", top);
        e.Read("skyHorizon", horizon);
        e.Read("skyGround", ground);
        sky->SetColor("_TopColor", top);
        sky->SetColor("_HorizonColor", horizon);
        sky->SetColor("_GroundColor", ground);
        s.skybox = sky;
        s.fog = true;
        e.Read("fogColor", s.fogColor);
        e.Read("fogStart", s.fogStart);
        e.Read("fogEnd", s.fogEnd);
        e.Read("ambient", s.ambientLight);
        e.Read("shadows", s.shadows);
        e.Read("shadowDistance", s.shadowDistance);
    });
    if (renderer) renderer->Settings() = s;
}

void ReadGroundFriction(FieldReader& r) {
    std::vector<GroundMaterial> table;
    r.ReadList("groundFriction", [&](FieldReader& g) {
        GroundMaterial m;
        g.Read("forwardStiffness", m.forwardStiffness);
        g.Read("sidewaysStiffness", m.sidewaysStiffness);
        table.push_back(m);
    });
    if (auto* friction = VehicleController::GroundFriction()) *friction = std::move(table);
    else Log::Warning("The drive scene has no physics world: the car cannot drive");
}

void Build(Engine& engine, std::vector<Ref<GameObject>>& made) {
    const Json* json = AssetRegistry::Default().LoadJson(kFile);
    if (!json) throw AssetError(std::string(kFile) + ": missing");
    FieldReader r(*json, std::string(kFile) + ": ");
    ReadEnvironment(r, engine);
    ReadGroundFriction(r);
    Vec3 spawn(0.0f);
    float heading = 0.0f;
    r.ReadObject("player", [&](FieldReader& p) {
        p.Read("position", spawn);
        p.Read("heading", heading);
    });
    const Json* objects = r.Raw("objects");
    if (!objects || !objects->is_array()) r.Fail("objects", "expected a list of objects");
    for (size_t i = 0; i < objects->size(); ++i)
        made.emplace_back(ObjectTree::Build((*objects)[i], std::string(kFile) + " objects/" + std::to_string(i)));
    r.Finish();

    GameObject* car = BuildPlayerCar(spawn, heading);
    made.emplace_back(car);
    DressStandIn(*car);
    auto* assistant = car->GetComponent<CarAssistant>();
    // No garage yet: the stand-in car's stats are the assistant's own.
    if (assistant) assistant->SetStats(CarStats::Default());

    if (auto* camera = engine.FindObjectOfType<ChaseCamera>()) {
        camera->target = car->GetComponent<VehicleController>();
        if (!camera->GetComponent<AudioListener>()) camera->gameObject().AddComponent<AudioListener>();
        if (assistant) assistant->ChaseCameraMain = camera;
        camera->Snap();
    }

    LayoutFile touch = LayoutFile::Load("TouchDrive");
    if (touch.Root()) made.emplace_back(touch.Root());
    LayoutFile hud = LayoutFile::Load("DriveHud");
    if (hud.Root()) made.emplace_back(hud.Root());
}

} // namespace

void BuildDriveScene(Engine& engine) {
    RegisterSceneComponentTypes();
    std::vector<Ref<GameObject>> made;
    try {
        Build(engine, made);
    } catch (const AssetError& e) {
        Log::Error("The drive scene cannot be built: ", e.what());
        for (auto& o : made)
            if (o) Destroy(o.get());
    }
}
