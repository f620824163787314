// Scene 1: the player's car, the garage and, until the city exists, a plain driving ground.
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Bloom.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutFile.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/scene/GameScenes.h"
#include "game/scene/GarageScene.h"
#include "game/scene/PlayerCarRig.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneParts.h"
#include "game/ui/GameUiController.h"

using engine::GameObject;

void BuildMainScene(engine::Engine& engine) {
    RegisterSceneComponentTypes();
    if (!engine.GetSystem<engine::PhysicsWorld>()) engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    if (auto* renderer = engine.GetSystem<engine::Renderer>()) {
        engine::RenderSettings& s = renderer->Settings();
        s.ambientLight = {0.34f, 0.36f, 0.42f, 1.0f};
        s.shadows = true;
        s.shadowDistance = 30.0f;
        s.fog = false;
    }

    // The car first: its look is built before the garage refreshes from it.
    GameObject* car = BuildPlayerCar();
    engine::AssetRegistry& assets = engine::AssetRegistry::Default();
    GameObject* showroom = assets.Instantiate("Garage/Showroom");
    GameObject* ground = assets.Instantiate("Drive/TestGround");
    engine::LayoutFile hud = engine::LayoutFile::Load("GameHud");
    if (!showroom || !ground || !hud.Root()) {
        engine::Log::Error("the main scene's content is missing (Garage/Showroom, Drive/TestGround, ui/GameHud)");
        return;
    }
    BuildGarage(*showroom, *car->GetComponent<CarAndUpgrades>());

    SceneParts parts;
    parts.Add(showroom);
    parts.Add(ground);
    parts.Add(hud.Root());
    parts.Add(engine::Engine::Current().Find("GarageCanvas"));
    if (auto* menuCamera = parts.Get("MenuCamera")) menuCamera->AddComponent<engine::Bloom>()->threshold = 0.85f;
    if (auto* control = car->GetComponent<GameControl>()) control->PlayerSpawnPosList.push_back(parts.Get("DriveSpawnPoint"));

    GameObject* hub = GameObject::Create("GameUiController");
    auto* ui = hub->AddComponent<GameUiController>();
    ui->LanguageScript = hub->AddComponent<Vantrel::UIFillDropdown>();
    ui->GameCanvas = parts.Get<engine::FadeGroup>("GameCanvas");
    ui->GarageCanvas = parts.Get<engine::FadeGroup>("GarageCanvas");
    ui->GameLoading = parts.Get<engine::FadeGroup>("GameLoading");
    ui->GarageLoading = parts.Get<engine::FadeGroup>("LoadingPanelGarage");
    ui->GameCamera = parts.Get("GameCamera");
    ui->MenuCamera = parts.Get("MenuCamera");
    ui->GarageModel = showroom;
    ui->IsPlayerInGarage = true; // the garage view until the city exists
    parts.ReportMissing("the main scene");
}
