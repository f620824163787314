// Scene 1: the city, the player's car and the garage, which opens first.
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/render/Bloom.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutFile.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdSupport.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/scene/CityScene.h"
#include "game/scene/GameScenes.h"
#include "game/scene/GarageScene.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneContent.h"
#include "game/scene/SceneParts.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/PlayerCar.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The city's sky, light, tyre grip, sun and chase camera.
constexpr const char* kCityContent = "scenes/City.json";

// The driving view's canvas: the touch controls with the way back to the garage and the loading
// overlay (GameHud) on them, faded as one.
engine::FadeGroup* BuildGameCanvas(SceneParts& parts) {
    engine::LayoutFile touch = engine::LayoutFile::Load("TouchDrive");
    if (!touch.Root()) throw engine::AssetError("no touch controls (assets/ui/TouchDrive.json)");
    engine::LayoutFile::Load("GameHud", &touch.Root()->transform());
    // Dragging anywhere the controls leave free turns the camera.
    engine::LayoutFile look = engine::LayoutFile::Load("GameLookArea", &touch.Root()->transform());
    if (look.Root()) look.Root()->transform().SetAsFirstSibling();
    parts.Add(touch.Root());
    auto* fade = touch.Root()->AddComponent<engine::FadeGroup>();
    fade->alpha = 0;
    fade->interactable = false;
    fade->blocksTouches = false;
    return fade;
}

} // namespace

void BuildMainScene(engine::Engine& engine) {
    RegisterSceneComponentTypes();
    const engine::Json* content = engine::AssetRegistry::Default().LoadJson(kCityContent);
    if (!content) throw engine::AssetError(std::string(kCityContent) + ": missing");
    CityObjects city;
    if (!AddCityToScene(engine, &city)) throw engine::AssetError("the main scene has no city (see the error above)");
    std::vector<Ref<GameObject>> made;
    engine::FieldReader r(*content, std::string(kCityContent) + ": ");
    ReadEnvironment(r, engine);
    ReadGroundFriction(r, city.materials.Surfaces());
    ReadObjects(r, kCityContent, made);
    r.Finish();

    // The car first: its look is built before the garage refreshes from it. The garage view puts
    // it in the garage at once.
    GameObject* car = BuildPlayerCar(engine::Vec3(0.0f), 0.0f);
    CarAndUpgrades* applier = AttachCarAndUpgrades(*car);
    auto* control = car->AddComponent<GameControl>();
    for (engine::Transform* spawn : city.markers.spawnPoints->transform().Children())
        control->PlayerSpawnPosList.push_back(&spawn->gameObject());
    GameObject* showroom = engine::AssetRegistry::Default().Instantiate("Garage/Showroom");
    if (!showroom) throw engine::AssetError("no garage (resources/Garage/Showroom.json)");
    BuildGarage(*showroom, *applier);

    SceneParts parts;
    parts.Add(showroom);
    for (const auto& o : made) parts.Add(o.get());
    parts.Add(engine.Find("GarageCanvas"));
    engine::FadeGroup* gameCanvas = BuildGameCanvas(parts);

    auto* assistant = car->GetComponent<CarAssistant>();
    auto* chase = engine.FindObjectOfType<engine::ChaseCamera>();
    if (chase) {
        chase->target = car->GetComponent<engine::VehicleController>();
        chase->gameObject().AddComponent<engine::AudioListener>();
        if (assistant) assistant->ChaseCameraMain = chase;
    }
    if (GameObject* menuCamera = parts.Get("MenuCamera")) {
        menuCamera->AddComponent<engine::Bloom>()->threshold = 0.85f;
        menuCamera->AddComponent<engine::AudioListener>();
    }

    GameObject::Create("AdSupport")->AddComponent<AdSupport>();
    GameObject* hub = GameObject::Create("GameUiController");
    auto* ui = hub->AddComponent<GameUiController>();
    ui->LanguageScript = hub->AddComponent<Vantrel::UIFillDropdown>();
    ui->GameCanvas = gameCanvas;
    ui->GarageCanvas = parts.Get<engine::FadeGroup>("GarageCanvas");
    ui->GameLoading = parts.Get<engine::FadeGroup>("GameLoading");
    ui->GarageLoading = parts.Get<engine::FadeGroup>("LoadingPanelGarage");
    ui->GameCamera = chase ? &chase->gameObject() : nullptr;
    ui->MenuCamera = parts.Get("MenuCamera");
    ui->GarageModel = showroom;
    ui->IsPlayerInGarage = true; // the scene opens in the garage
    if (!chase) engine::Log::Error(kCityContent, " has no chase camera for the driving view");
    parts.ReportMissing("the main scene");
}
