/*
 * Turns the shared parts of a scene's content into live state: renderer settings, tyre grip,
 * objects, and the player with camera and HUD. Objects created go into the caller's list as they
 * are built. AddPlayer looks for a chase camera already in the scene, so objects that bring one
 * have to be built before it is called.
 */
#include "game/scene/SceneContent.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectTree.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutFile.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/CarStats.h"
#include "game/vehicle/PlayerCar.h"

#include <string>

using namespace engine;

void ReadEnvironment(FieldReader& r, Engine& engine) {
    Renderer* renderer = engine.GetSystem<Renderer>();
    // Works on a copy that starts from the current settings, so those not named below survive, and
    // writes it back only once the whole object has been read.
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
        // Reading an environment object turns fog on; content sets only its colour and range.
        s.fog = true;
        e.Read("fogColor", s.fogColor);
        e.Read("fogStart", s.fogStart);
        e.Read("fogEnd", s.fogEnd);
        e.Read("ambient", s.ambientLight);
        e.Read("shadows", s.shadows);
        e.Read("shadowDistance", s.shadowDistance);
        e.Read("night", s.night);
    });
    if (renderer) renderer->Settings() = s;
}

void ReadGroundFriction(FieldReader& r, const std::vector<std::shared_ptr<const PhysicsMaterial>>& surfaces) {
    std::vector<GroundMaterial> table;
    r.ReadList("groundFriction", [&](FieldReader& g) {
        GroundMaterial m;
        std::string surface;
        g.Read("surface", surface);
        if (!surface.empty()) {
            // No early exit: if two surfaces share a name, the last one is taken.
            for (const auto& s : surfaces)
                if (s && s->name == surface) m.material = s;
            if (!m.material) g.Fail("surface", "no ground called '" + surface + "' in this scene");
        }
        g.Read("forwardStiffness", m.forwardStiffness);
        g.Read("sidewaysStiffness", m.sidewaysStiffness);
        table.push_back(m);
    });
    // Replaces the whole table, so entries from an earlier scene do not linger.
    if (auto* friction = VehicleController::GroundFriction()) *friction = std::move(table);
    else Log::Warning("The scene has no physics world: the car cannot drive");
}

void ReadObjects(FieldReader& r, const std::string& file, std::vector<Ref<GameObject>>& made) {
    const Json* objects = r.Raw("objects");
    // Fail must not return here, as the loop goes on to dereference objects.
    if (!objects || !objects->is_array()) r.Fail("objects", "expected a list of objects");
    // The label carries the index, so the third object of a file is built under the label
    // objects/2.
    for (size_t i = 0; i < objects->size(); ++i)
        made.emplace_back(ObjectTree::Build((*objects)[i], file + " objects/" + std::to_string(i)));
}

GameObject* AddPlayer(Engine& engine, const Vec3& position, float heading, std::vector<Ref<GameObject>>& made) {
    GameObject* car = BuildPlayerCar(position, heading);
    made.emplace_back(car);
    DressStandIn(*car);
    auto* assistant = car->GetComponent<CarAssistant>();
    // No garage yet: the stand-in car's stats are the assistant's own.
    if (assistant) assistant->SetStats(CarStats::Default());

    if (auto* camera = engine.FindObjectOfType<ChaseCamera>()) {
        camera->target = car->GetComponent<VehicleController>();
        // A camera that already has a listener does not get a second one.
        if (!camera->GetComponent<AudioListener>()) camera->gameObject().AddComponent<AudioListener>();
        if (assistant) assistant->ChaseCameraMain = camera;
        // Comes after the target is set, so the camera has the car to snap to.
        camera->Snap();
    }

    LayoutFile touch = LayoutFile::Load("TouchDrive");
    if (touch.Root()) made.emplace_back(touch.Root());
    LayoutFile hud = LayoutFile::Load("DriveHud");
    if (hud.Root()) made.emplace_back(hud.Root());
    return car;
}
