#include "game/ui/GameUiController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FadeGroup.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/GarageController.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/vehicle/CarAssistant.h"

#include <algorithm>

engine::Ref<GameUiController> GameUiController::instance;

namespace {

void SetCanvas(engine::FadeGroup* canvas, bool shown) {
    if (!canvas) return;
    canvas->alpha = shown ? 1.0f : 0.0f;
    canvas->interactable = shown;
    canvas->blocksTouches = shown;
}

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

} // namespace

void GameUiController::Awake() { engine::RegisterSingleInstance(instance, this); }

void GameUiController::Start() {
    if (auto* renderer = gameObject().engine().GetSystem<engine::Renderer>()) {
        const engine::RenderSettings& s = renderer->Settings();
        sceneFog_ = s.fog;
        sceneFogColor_ = s.fogColor;
        sceneFogStart_ = s.fogStart;
        sceneFogEnd_ = s.fogEnd;
    }
    if (LanguageScript) LanguageScript->GameStartLanguageCheck();
    if (IsPlayerInGarage) OpenGarage();
}

void GameUiController::LateUpdate() {
    // The car stands still in the garage.
    CarAssistant* assistant = CarAssistant::instance.get();
    if (IsPlayerInGarage && assistant && assistant->VehicleControl) assistant->VehicleControl->handbrakeInput = 1.0f;
    engine::FadeGroup* overlay = (IsPlayerInGarage ? GarageLoading : GameLoading).get();
    if (GameLoadingAlphaValue > 0) {
        GameLoadingAlphaValue -= 2.0f * engine::Time::deltaTime();
        if (overlay) overlay->alpha = std::clamp(GameLoadingAlphaValue, 0.0f, 1.0f);
    }
}

void GameUiController::ShowView(bool garage) {
    SetCanvas(GameCanvas.get(), !garage);
    Show(GameCamera.get(), !garage);
    SetCanvas(GarageCanvas.get(), garage);
    Show(MenuCamera.get(), garage);
    IsPlayerInGarage = garage;
    GameLoadingAlphaValue = 1;
}

void GameUiController::PlaceNeon(float raise) {
    CarAndUpgrades* car = CarAndUpgrades::instance.get();
    if (!car || car->NeonObj.empty() || !car->NeonObj[0] || !car->SelectedCarInfo) return;
    engine::Transform* group = car->NeonObj[0]->transform().Parent();
    if (group) group->SetLocalPosition(car->SelectedCarInfo->NeonPosition + engine::Vec3(0.0f, raise, 0.0f));
}

void GameUiController::OpenGame() {
    ShowView(false);
    PlaceNeon(0.1f);
    Show(GarageModel.get(), false);
    GameControl* control = GameControl::instance.get();
    if (control && !control->PlayerSpawnPosList.empty()) {
        auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(control->PlayerSpawnPosList.size())));
        if (engine::GameObject* spawn = control->PlayerSpawnPosList[r].get()) control->SpawnPlayer(spawn->transform());
    }
    if (auto* chase = GameCamera ? GameCamera->GetComponent<engine::ChaseCamera>() : nullptr) chase->Snap();
    if (auto* renderer = gameObject().engine().GetSystem<engine::Renderer>()) {
        engine::RenderSettings& s = renderer->Settings();
        s.fog = sceneFog_;
        s.fogColor = sceneFogColor_;
        s.fogStart = sceneFogStart_;
        s.fogEnd = sceneFogEnd_;
    }
    if (LanguageScript) LanguageScript->ChangeTextLanguage();
}

void GameUiController::OpenGarage() {
    ShowView(true);
    PlaceNeon(0.0f);
    Show(GarageModel.get(), true);
    if (GameControl::instance && GarageModel) GameControl::instance->SpawnPlayer(GarageModel->transform());
    if (auto* renderer = gameObject().engine().GetSystem<engine::Renderer>()) {
        engine::RenderSettings& s = renderer->Settings();
        s.fog = true;
        s.fogColor = {0.15f, 0.15f, 0.15f, 1.0f};
        s.fogStart = 16;
        s.fogEnd = 22;
    }
    if (GarageController* garage = GarageController::instance.get()) {
        garage->GarageTextChange(true, "STORE");
        garage->CoinControl();
        Show(garage->ShopPanel.get(), false);
    }
    if (LanguageScript) LanguageScript->ChangeTextLanguage();
}
