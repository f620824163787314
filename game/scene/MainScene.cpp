// Scene 1: the city, where it opens at a random spawn point, the player's car and the garage.
#include "engine/animation/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/UiLine.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdSupport.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/garage/CarInfo.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/scene/CarBody.h"
#include "game/scene/CityScene.h"
#include "game/scene/CityRacers.h"
#include "game/scene/CityTraffic.h"
#include "game/scene/CityLife.h"
#include "game/scene/GameScenes.h"
#include "game/scene/GarageScene.h"
#include "game/scene/MainSceneHub.h"
#include "game/scene/MissionPoints.h"
#include "game/scene/PhoneMissions.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneContent.h"
#include "game/scene/SceneParts.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/ExhaustControl.h"
#include "game/vehicle/PlayerCar.h"
#include "game/world/PoliceCarControl.h"
#include "game/world/WeatherSystem.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The city's sky, light, tyre grip, sun and chase camera.
constexpr const char* kCityContent = "scenes/City.json";
constexpr const char* kBrightness = "scenes/Brightness.json";
constexpr const char* kPoliceContent = "scenes/Police.json";

// The brightness setting's colour curves for the city camera: light, normal, dark.
std::vector<engine::Curve> ReadBrightnessCurves() {
    const engine::Json* json = engine::AssetRegistry::Default().LoadJson(kBrightness);
    if (!json) throw engine::AssetError(std::string(kBrightness) + ": missing");
    engine::FieldReader r(*json, std::string(kBrightness) + ": ");
    std::vector<engine::Curve> curves;
    r.ReadList("curves", [&](engine::FieldReader& c) {
        std::vector<engine::Vec2> keys;
        c.Read("keys", keys);
        engine::Curve& curve = curves.emplace_back();
        for (const engine::Vec2& k : keys) curve.AddKey(k.x, k.y);
    });
    r.Finish();
    if (curves.size() != 3) r.Fail("curves", "expected three curves: light, normal, dark");
    return curves;
}

// The city view's canvas under the hub's object, from its layout files in drawing order. The
// touch controls keep a canvas of their own for the test ground; here they draw on this one.
engine::FadeGroup* BuildGameCanvas(SceneParts& parts, GameObject& hub) {
    engine::LayoutFile canvas = engine::LayoutFile::Load("GameCanvas", &hub.transform());
    if (!canvas.Root()) throw engine::AssetError("no city canvas (assets/ui/GameCanvas.json)");
    for (const char* file : {"GameLookArea", "GameHud", "TouchDrive", "GameBigMap", "GameRacePanels", "GamePhone", "GamePause", "GameOverlays", "GameHelicopter"}) {
        engine::LayoutFile layout = engine::LayoutFile::Load(file, &canvas.Root()->transform());
        if (!layout.Root()) throw engine::AssetError(std::string("no city canvas part (assets/ui/") + file + ".json)");
        if (auto* own = layout.Root()->GetComponent<engine::Canvas>()) engine::Destroy(own);
    }
    parts.Add(canvas.Root());
    auto* fade = canvas.Root()->GetComponent<engine::FadeGroup>();
    if (!fade) throw engine::AssetError("assets/ui/GameCanvas.json: the canvas has no FadeGroup");
    return fade;
}

// The city HUD for the car assistant: the drift panel, the labels, the panel that sways, and the
// gameplay controller's coin pop-up for paid drifts.
void ConnectAssistantHud(CarAssistant& assistant, GameUiController& ui) {
    assistant.hud.gameUiPanel = ui.GameUiPanel;
    assistant.hud.driftSliderPanel = ui.DriftSliderPanel;
    assistant.hud.driftText = ui.DriftText;
    assistant.hud.driftXText = ui.DriftXText;
    assistant.hud.driftSlider = ui.DriftSlider;
    assistant.hud.totalCoinText = ui.TotalCoinTextInGame;
    assistant.hud.levelText = ui.LevelTextInGame;
    assistant.showEarnedCoins = [](int coins) {
        if (GameControl* control = GameControl::instance.get()) {
            control->PopupGoldTimer = 1;
            control->PopupEarnedCoinCount = coins;
        }
    };
}

// The pursuer: a car of its own rig wearing one of the catalogue's police cars a pursuit, waiting
// inactive until a pursuit starts. Every model gets a copy of the rig's two lamps on its red and
// blue light-bar lenses; its siren is heard from the car; its colour grading on the driving camera
// greys the picture as the pressure rises.
void AddPoliceCar(GameObject& player, engine::ChaseCamera* chase) {
    const engine::Json* content = engine::AssetRegistry::Default().LoadJson(kPoliceContent);
    if (!content) throw engine::AssetError(std::string(kPoliceContent) + ": missing");
    engine::FieldReader r(*content, std::string(kPoliceContent) + ": ");
    std::string rig, wheel;
    std::vector<std::string> models;
    r.Read("rig", rig);
    r.Read("models", models);
    r.Read("wheel", wheel);
    r.Finish();
    if (models.empty()) r.Fail("models", "expected at least one police car");

    // The rig's physics stay as they are: its wheels and chassis are not fitted to the models, and
    // the drawn wheels ride on the rig's wheels.
    GameObject* police = BuildPlayerCar(engine::Vec3(0.0f), 0.0f, rig);
    auto part = [](GameObject& in, const std::string& path, const std::string& file) -> engine::Transform& {
        engine::Transform* t = in.transform().Find(path);
        if (!t) throw engine::AssetError(std::string(kPoliceContent) + ": " + file + " has no '" + path + "'");
        return *t;
    };
    auto* control = police->AddComponent<PoliceCarControl>();
    control->Target = &player;
    engine::Transform& mount = part(*police, "BodyMount", rig);
    const std::vector<std::string> lenses = {"LightBarRed", "LightBarBlue"};
    GameObject* lamps[2] = {&part(*police, "RedLamp", rig).gameObject(), &part(*police, "BlueLamp", rig).gameObject()};
    for (const std::string& model : models) {
        const CarInfo& body = PutCarModel(model, mount, kPoliceContent, lenses);
        PoliceCarControl::Look& look = control->Looks.emplace_back();
        look.Body = &body.gameObject();
        look.WheelScale = body.WheelScale;
        for (size_t i = 0; i < 2; ++i) {
            engine::Transform& lens = part(body.gameObject(), lenses[i], model);
            look.LightBar[i].Lens = lens.gameObject().GetComponent<engine::MeshRenderer>();
            look.LightBar[i].Glow = engine::Instantiate(*lamps[i], &lens)->GetComponent<engine::Light>();
        }
    }
    for (GameObject* lamp : lamps) engine::Destroy(lamp);
    engine::Transform* mounts[4] = {&part(*police, "MountFL", rig), &part(*police, "MountFR", rig), &part(*police, "MountRL", rig),
                                    &part(*police, "MountRR", rig)};
    PutCarWheels(*control->Looks[0].Body->GetComponent<CarInfo>(), wheel, mounts);
    control->Wear(0);
    control->SirenWail = NamedSound("SirenWail");
    control->SirenYelp = NamedSound("SirenYelp");
    auto* siren = police->AddComponent<engine::AudioSource>();
    control->Siren = siren;
    siren->SetClip(control->SirenWail);
    siren->SetLoop(true);
    siren->SetPlayOnAwake(true); // with each pursuit
    siren->SetSpatialBlend(1);
    siren->SetMinDistance(15);
    siren->SetMaxDistance(400);
    if (chase) control->ColorEffectPolice = chase->gameObject().AddComponent<engine::ColorGrading>();
}

// The route on the road and on both maps, the guidance arrow riding ahead of the car, and the
// city camera's moves round the car.
void ConnectRoute(SceneParts& parts, GameObject& car, GameControl& control, GameUiController& ui, engine::ChaseCamera* chase) {
    if (auto* route = parts.Get<NavigationDebugger>("NavigationDebugger"))
        route->LineMeshNavigator = {parts.Get<engine::UiLine>("MiniMapRoute"), parts.Get<engine::UiLine>("BigMapRoute")};
    if (control.ArrowNavigator) control.ArrowNavigator->transform().SetParent(&car.transform(), false);
    ui.GameCameraAnimator = parts.Get<engine::Animator>("CityCameraShots");
    if (chase) {
        chase->shots = ui.GameCameraAnimator;
        chase->shot = parts.Get("CityCameraEye");
    }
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
    std::vector<std::string> pedestrians;
    r.Read("pedestrians", pedestrians);
    r.Finish();

    // The car first: its look is built before the garage refreshes from it.
    GameObject* car = BuildPlayerCar(engine::Vec3(0.0f), 0.0f);
    CarAndUpgrades* applier = AttachCarAndUpgrades(*car);
    auto* control = car->AddComponent<GameControl>();
    AddTraffic(city);
    for (engine::Transform* spawn : city.markers.spawnPoints->transform().Children())
        control->PlayerSpawnPosList.push_back(&spawn->gameObject());
    const engine::Vec3 firstSpawn = control->PlayerSpawnPosList.empty() ? engine::Vec3(0.0f) : control->PlayerSpawnPosList[0]->transform().Position();
    AddPedestrianPool(pedestrians, *city.markers.sidewalks, firstSpawn);
    // Not WeatherSystem::instance: that is registered when the scene's objects wake, after this.
    if (auto* weather = engine.FindObjectOfType<WeatherSystem>()) ConnectWeather(*weather, *car, city.materials);
    GameObject* showroom = engine::AssetRegistry::Default().Instantiate("Garage/Showroom");
    if (!showroom) throw engine::AssetError("no garage (resources/Garage/Showroom.json)");
    BuildGarage(*showroom, *applier);

    GameObject* hub = GameObject::Create("GameUiController");
    SceneParts parts;
    parts.Add(showroom);
    for (const auto& o : made) parts.Add(o.get());
    parts.Add(engine.Find("GarageCanvas"));
    engine::FadeGroup* gameCanvas = BuildGameCanvas(parts, *hub);
    AddMissionPoints(parts); // before the hub binds its minimap icons

    auto* assistant = car->GetComponent<CarAssistant>();
    auto* chase = engine.FindObjectOfType<engine::ChaseCamera>();
    if (chase) {
        chase->target = car->GetComponent<engine::VehicleController>();
        chase->gameObject().AddComponent<engine::AudioListener>();
        if (assistant) assistant->ChaseCameraMain = chase;
    }
    engine::Bloom* menuGlow = nullptr;
    if (GameObject* menuCamera = parts.Get("MenuCamera")) {
        menuGlow = menuCamera->AddComponent<engine::Bloom>();
        menuGlow->threshold = 0.85f;
        menuCamera->AddComponent<engine::AudioListener>();
    }

    auto* ui = hub->AddComponent<GameUiController>();
    hub->AddComponent<AdSupport>();
    ui->LanguageScript = parts.Get<Vantrel::UIFillDropdown>("LanguageDropdown"); // on the phone's settings
    ui->Links = PhoneLinks::Configured();
    BindGameUi(*ui, parts);
    // The phone's screens are alternatives in its layout file; the phone opens on its main menu.
    if (ui->PhoneMainMenuPanel) ui->PhoneMainMenuPanel->SetActive(true);
    BindGameControl(*control, parts);
    if (ui->PhonePanel) AddPhoneMissions(*ui->PhonePanel, control->RacePointParent.get());
    BindHelicopters(parts, *car);
    AddRacers(city, *control, parts);
    ui->GameCanvas = gameCanvas;
    ui->GarageCanvas = parts.Get<engine::FadeGroup>("GarageCanvas");
    ui->GameLoading = parts.Get<engine::FadeGroup>("GameLoading");
    ui->GarageLoading = parts.Get<engine::FadeGroup>("LoadingPanelGarage");
    ui->GameCamera = chase ? &chase->gameObject() : nullptr;
    ui->MenuCamera = parts.Get("MenuCamera");
    ui->GarageModel = showroom;
    ui->PlayerCar = car;
    ui->BrightnessCurve = ReadBrightnessCurves();
    ui->GroundMaterialSpecularSettings = {city.materials.road, city.materials.paving};
    // The shared effects player, and the race music's, which the music setting mutes.
    ui->GameMainAudioSources = hub->AddComponent<engine::AudioSource>();
    ui->GameMinVolumeAudioSources = hub->AddComponent<engine::AudioSource>();
    // The race music: short loops under the engine and the effects.
    ui->GameMinVolumeAudioSources->SetLoop(true);
    ui->GameMinVolumeAudioSources->SetVolume(0.6f);
    ui->MusicSources = {ui->GameMinVolumeAudioSources};
    if (chase) {
        ui->GameCameraColor = chase->gameObject().AddComponent<engine::ColorGrading>();
        ui->GlowEffect = {chase->gameObject().AddComponent<engine::Bloom>(), menuGlow};
    }
    auto* exhaust = hub->AddComponent<ExhaustControl>();
    exhaust->ColorEffect = ui->GameCameraColor;
    if (auto* vehicle = car->GetComponent<engine::VehicleController>()) {
        vehicle->onNitro = [](bool burning) {
            if (ExhaustControl::instance) ExhaustControl::instance->NitroActive = burning;
        };
        vehicle->onBackfire = [](bool firing) {
            if (ExhaustControl::instance) ExhaustControl::instance->ExhaustActive = firing;
        };
    }
    control->GaragePoint = city.markers.garagePoint;
    ConnectRoute(parts, *car, *control, *ui, chase);
    if (control->GoalEffect && city.pitch.goal) control->GoalEffect->transform().SetPosition(city.pitch.goal->transform().Position());
    if (assistant) ConnectAssistantHud(*assistant, *ui);
    AddPoliceCar(*car, chase);
    showroom->SetActive(false); // the city view first
    if (!chase) engine::Log::Error(kCityContent, " has no chase camera for the driving view");
    parts.ReportMissing("the main scene");
}
