// Start-up, resolution, title, coins, shop, sound, camera and police preview. The catalogue, the
// tuning screen and the cosmetic shop are in GarageController{Catalogue,Upgrades,Cosmetics}.cpp.
#include "game/garage/GarageController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/OrbitCamera.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "game/ads/AdSupport.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/UIFillDropdown.h"
#include "game/profile/CoinsAndXp.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"

using engine::PlayerPrefs;
namespace Keys = ProfileKeys;

engine::Ref<GarageController> GarageController::instance;
// Zero means not recorded yet, which is what RecordNativeScreen tests for.
float GarageController::ResWidth = 0;
float GarageController::ResHeight = 0;

void GarageController::Awake() {
    engine::RegisterSingleInstance(instance, this);
    // Seeding happens in Awake so that Start already finds a filled profile.
    if (!PlayerPrefs::HasKey(Keys::FirstOpen)) SeedFirstRunProfile();
}

void GarageController::Start() {
    // PoliceModeOn stores its police car under SelectedCar only. Copying the real selection back
    // here keeps that loan from outliving the scene.
    PlayerPrefs::SetInt(Keys::SelectedCar, StoredCarCode(Keys::RealSelectedCar));
    SelectedCarCode = StoredCarCode(Keys::SelectedCar);
    CoinControl();
    AllUpgradesChecking();
    // The call is made by name, so the text must match the entry in the header's operations list.
    // The one-second delay also lets RecordNativeScreen below read the window before its size is
    // changed.
    Invoke("ResulationSet", 1.0f);
    RecordNativeScreen(gameObject().engine());
    GetCarStatsForGarage();
}

void GarageController::Update() {
    if (!TargetTransform || !MainCamera) return;
    if (TargetTransform == CameraMainMenu) {
        if (GarageOrbitCamera) GarageOrbitCamera->SetEnabled(true);
        return;
    }
    if (GarageOrbitCamera) GarageOrbitCamera->SetEnabled(false);
    // Each frame covers a share of the remaining distance, about 0.067 at 60 frames a second, so
    // the glide slows as it nears the target. The clamp makes a frame longer than 0.25 s land on
    // the target instead of passing it.
    float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * 4.0f);
    engine::Transform& camera = MainCamera->transform();
    const engine::Transform& target = TargetTransform->transform();
    camera.SetPosition(engine::Lerp(camera.Position(), target.Position(), t));
    camera.SetRotation(engine::NLerp(camera.Rotation(), target.Rotation(), t));
}

void GarageController::RecordNativeScreen(engine::Engine& engine) {
    // A size once recorded is kept: on a later scene load the window may already be reduced, and
    // reading it again would take the reduced size for the native one.
    if (ResWidth >= 1) return;
    if (auto* window = engine.GetSystem<engine::Window>()) {
        ResWidth = static_cast<float>(window->Width());
        ResHeight = static_cast<float>(window->Height());
    }
}

void GarageController::ResulationSet() {
    if (auto* window = gameObject().engine().GetSystem<engine::Window>())
        ApplyQualityScreen(*window, PlayerPrefs::GetInt(Keys::Quality), TargetResulation, NewHeight);
}

void GarageController::ApplyQualityScreen(engine::Window& window, int quality, float& targetWidth, float& newHeight) {
    // The height keeps the native aspect; 32-bit floats in this order (1920 x 1080 at 1600 gives 899).
    auto reduced = [&](float width) {
        targetWidth = width;
        // A screen no wider than the limit keeps its resolution, and newHeight keeps its previous
        // value although targetWidth is set. For 1920 x 1080 at 1000 the height comes to about
        // 562.5 and is cut to 562.
        if (ResWidth > width) {
            newHeight = width / (ResWidth / 100.0f) * (ResHeight / 100.0f);
            window.SetResolution(static_cast<int>(width), static_cast<int>(newHeight), true);
        }
    };
    switch (quality) {
    case 0:
        reduced(1000.0f);
        window.SetTargetFrameRate(30);
        break;
    case 1:
        reduced(1600.0f);
        window.SetTargetFrameRate(60);
        break;
    case 2:
        // Needs RecordNativeScreen to have run first. targetWidth and newHeight are not touched at
        // this level.
        window.SetResolution(static_cast<int>(ResWidth), static_cast<int>(ResHeight), true);
        window.SetTargetFrameRate(120);
        break;
    default:
        break;
    }
}

void GarageController::StartGame() {
    if (LoadingPanelGarage) LoadingPanelGarage->SetActive(true);
}

void GarageController::GarageTextChange(bool isWhite, const std::string& NewText) {
    engine::Text3D* shown = (isWhite ? GarageTitleText_White : GarageTitleText_Green).get();
    engine::Text3D* other = (isWhite ? GarageTitleText_Green : GarageTitleText_White).get();
    // The object to show or hide is the text's parent, or the text's own object when it has no
    // parent.
    auto parent = [](engine::Text3D* t) -> engine::GameObject* {
        if (!t) return nullptr;
        engine::Transform* p = t->transform().Parent();
        return p ? &p->gameObject() : &t->gameObject();
    };
    // The other style is hidden first, so if both texts share a parent it still ends up shown.
    if (engine::GameObject* o = parent(other)) o->SetActive(false);
    if (engine::GameObject* o = parent(shown)) {
        o->SetActive(false); // hiding and showing again restarts its appear animation
        o->SetActive(true);
    }
    if (shown) shown->text = Vantrel::LocalizeManager::Instance().Convert(NewText);
}

void GarageController::CoinControl() {
    if (CoinText) CoinText->text = engine::FormatGrouped(PlayerPrefs::GetInt(Keys::TotalCoin));
}

void GarageController::CoinAdd(int AddedCoin) {
    // The stored total must change first, since CoinControl redraws the label from the store.
    AddToTotalCoin(AddedCoin);
    CoinControl();
}

void GarageController::ButtonClickSound() {
    if (GarageMainAudioSources && ButtonClick) GarageMainAudioSources->PlayOneShot(ButtonClick);
}

void GarageController::ShopButton() {
    SetShown(ShopPanel.get(), true);
    HideCosmeticPanels();
    for (auto* panel : {UpgradePanel.get(), CarSetupPanel.get(), MainMenuPanel.get(), GaragePanel.get()})
        SetShown(panel, false);
    SetCameraTarget(CameraMainMenu);
    ButtonClickSound();
    RefreshLanguage();
}

void GarageController::GoToStoreButton() {
    SetShown(NotEnoughCoinPanel.get(), false);
    ShopButton();
    ButtonClickSound();
}

void GarageController::BackToMenuFromShopButton() {
    CoinControl();
    SetShown(ShopPanel.get(), false);
    SetShown(MainMenuPanel.get(), true);
    ButtonClickSound();
    // The shop may have opened over a browsed car or a preview: the main menu shows the stored car
    // in its stored look, or the drive button would take out a car or a part never bought.
    SelectedCarCode = StoredCarCode(Keys::SelectedCar);
    CarAndUpgrades* car = CarAndUpgrades::instance.get();
    // The body is rebuilt only when another car is on show. AllUpgradesChecking runs in both
    // cases, because a preview on the same car must be undone too.
    if (car && car->SelectedCarNo != SelectedCarCode) car->OpenSelectedCar(SelectedCarCode);
    AllUpgradesChecking();
    GarageTextChange(true, "STORE");
}

void GarageController::FreeCoinButton() {
    if (AdSupport::instance) AdSupport::instance->WatchVideoForFreeCoin(2000);
}

// Hides the panel and logs; the coins are not added here, nor is the coin label redrawn.
void GarageController::FreeCoinRewardedComplete() {
    SetShown(NotEnoughCoinPanel.get(), false);
    engine::Log::Info("REWARDED COMPLETE  !!!");
}

// A null position makes Update return early, so the camera stays where it is and the orbit rig
// keeps its last state.
void GarageController::CameraPositionSet(engine::GameObject* NewPosition) { TargetTransform = NewPosition; }

void GarageController::PoliceModeOn() {
    isPoliceModeOn = true;
    ShowPoliceMode();
    SelectedCarCode = engine::Random::Range(33, 36); // 33, 34 or 35: never the limousine
    // Only SelectedCar is written. RealSelectedCar keeps the player's own car, which PoliceModeOff
    // and Start read back.
    PlayerPrefs::SetInt(Keys::SelectedCar, SelectedCarCode);
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->OpenSelectedCar(SelectedCarCode);
    // Comes last because it works from SelectedCarCode and has to dress the body just opened.
    AllUpgradesChecking();
}

void GarageController::PoliceModeOff() {
    isPoliceModeOn = false;
    ShowPoliceMode();
    // Reads the player's own car and writes it back as the current selection, undoing what
    // PoliceModeOn stored.
    SelectedCarCode = StoredCarCode(Keys::RealSelectedCar);
    PlayerPrefs::SetInt(Keys::SelectedCar, SelectedCarCode);
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->OpenSelectedCar(SelectedCarCode);
    AllUpgradesChecking();
}

void GarageController::ShowPoliceMode() {
    SetShown(PoliceModeOnMark.get(), isPoliceModeOn);
    SetShown(PoliceModeOffMark.get(), !isPoliceModeOn);
}

void GarageController::SetShown(engine::GameObject* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

// ShopPanel is not in this list, which lets ShopButton show it before calling here.
void GarageController::HideCosmeticPanels() {
    for (auto* panel : {PaintPanel.get(), SkinPanel.get(), WheelPanel.get(), CamberPanel.get(), SpoilerPanel.get(),
                        NeonPanel.get(), PlatePanel.get(), WindowPanel.get(), SmokePanel.get()})
        SetShown(panel, false);
}

// Does nothing until the game UI and its language script exist.
void GarageController::RefreshLanguage() {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->LanguageScript) ui->LanguageScript->ChangeTextLanguage();
}

void GarageController::SetGarageSmoke(bool shown) {
    for (auto* smoke : {SmokeEffectForGarageRight.get(), SmokeEffectForGarageLeft.get()}) {
        if (!smoke) continue;
        smoke->SetActive(shown);
        // The angles are set in world space on each showing, so the smoke points the same way
        // however its parent is turned.
        if (shown) smoke->transform().SetEulerAngles({-22.0f, 90.0f, 0.0f});
    }
}

void GarageController::SetCameraTarget(const engine::Ref<engine::GameObject>& target) { TargetTransform = target; }

// Also false while there is no appearance component or no car info yet, so callers cannot tell
// that from an ordinary car.
bool GarageController::SelectedCarIsSpecial() const {
    CarAndUpgrades* car = CarAndUpgrades::instance.get();
    return car && car->SelectedCarInfo && car->SelectedCarInfo->isSpecialCar;
}
