// Scene 1: the player's car, the garage and, until the city exists, the test ground to drive on.
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Bloom.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutFile.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/garage/GarageController.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/scene/DriveScene.h"
#include "game/scene/GameScenes.h"
#include "game/scene/GarageScene.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneParts.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/PlayerCar.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The driving view's canvas: the touch controls with the way back to the garage and the loading
// overlay (GameHud) on them, faded as one.
engine::FadeGroup* BuildGameCanvas(SceneParts& parts) {
    engine::LayoutFile touch = engine::LayoutFile::Load("TouchDrive");
    if (!touch.Root()) throw engine::AssetError("no touch controls (assets/ui/TouchDrive.json)");
    engine::LayoutFile::Load("GameHud", &touch.Root()->transform());
    parts.Add(touch.Root());
    auto* fade = touch.Root()->AddComponent<engine::FadeGroup>();
    fade->alpha = 0;
    fade->interactable = false;
    fade->blocksTouches = false;
    return fade;
}

// The garage's side of the car assistant: the shown car and its catalogue stats.
void ConnectAssistant(CarAssistant& assistant, GarageController& garage) {
    Ref<GarageController> g(&garage);
    assistant.garage.selectedCarCode = [g] { return g ? g->SelectedCarCode : 0; };
    assistant.garage.baseStats = [g](int car) {
        if (!g) return CarStats{};
        return CarStats{GarageController::CatalogueEntry(g->CarSpeed, car), GarageController::CatalogueEntry(g->CarBrake, car),
                        GarageController::CatalogueEntry(g->CarHandling, car), GarageController::CatalogueEntry(g->CarNitro, car),
                        GarageController::CatalogueEntry(g->CarEcu, car)};
    };
}

} // namespace

void BuildMainScene(engine::Engine& engine) {
    RegisterSceneComponentTypes();
    if (!engine.GetSystem<engine::PhysicsWorld>()) engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    std::vector<Ref<GameObject>> made;
    TestGround ground = BuildTestGround(engine, made);

    // The car first: its look is built before the garage refreshes from it.
    GameObject* car = BuildPlayerCar(ground.spawn, ground.heading);
    CarAndUpgrades* applier = AttachCarAndUpgrades(*car);
    auto* control = car->AddComponent<GameControl>();
    GameObject* showroom = engine::AssetRegistry::Default().Instantiate("Garage/Showroom");
    if (!showroom) throw engine::AssetError("no garage (resources/Garage/Showroom.json)");
    GarageController* garage = BuildGarage(*showroom, *applier);

    SceneParts parts;
    parts.Add(showroom);
    for (const auto& o : made) parts.Add(o.get());
    parts.Add(engine.Find("GarageCanvas"));
    engine::FadeGroup* gameCanvas = BuildGameCanvas(parts);

    // The spawn point of the driving view where the test ground puts the car.
    GameObject* spawn = GameObject::Create("DriveSpawnPoint");
    spawn->transform().SetPositionAndRotation(ground.spawn, engine::EulerToQuat({0.0f, ground.heading, 0.0f}));
    control->PlayerSpawnPosList.push_back(spawn);

    auto* assistant = car->GetComponent<CarAssistant>();
    if (assistant) ConnectAssistant(*assistant, *garage);
    GameObject* gameCamera = parts.Get("Main Camera");
    if (auto* chase = gameCamera ? gameCamera->GetComponent<engine::ChaseCamera>() : nullptr) {
        chase->target = car->GetComponent<engine::VehicleController>();
        gameCamera->AddComponent<engine::AudioListener>();
        if (assistant) assistant->ChaseCameraMain = chase;
        chase->Snap();
    }
    if (GameObject* menuCamera = parts.Get("MenuCamera")) {
        menuCamera->AddComponent<engine::Bloom>()->threshold = 0.85f;
        menuCamera->AddComponent<engine::AudioListener>();
    }

    GameObject* hub = GameObject::Create("GameUiController");
    auto* ui = hub->AddComponent<GameUiController>();
    ui->LanguageScript = hub->AddComponent<Vantrel::UIFillDropdown>();
    ui->GameCanvas = gameCanvas;
    ui->GarageCanvas = parts.Get<engine::FadeGroup>("GarageCanvas");
    ui->GameLoading = parts.Get<engine::FadeGroup>("GameLoading");
    ui->GarageLoading = parts.Get<engine::FadeGroup>("LoadingPanelGarage");
    ui->GameCamera = gameCamera;
    ui->MenuCamera = parts.Get("MenuCamera");
    ui->GarageModel = showroom;
    ui->IsPlayerInGarage = true; // the garage view until the city exists
    parts.ReportMissing("the main scene");
}
