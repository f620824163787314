/*
 * Turns stored settings and button presses into the state of the main scene: which view is live,
 * whether time and sound run, and what follows a finished mission. Start applies the stored
 * choices through the same handlers the buttons use, then selects a view. OpenGame and OpenGarage
 * both go through ShowView before they place the car. Other systems are reached through their
 * instance references, and a step whose system is absent is skipped. Pausing changes the global
 * time scale and volume, so both ways out of the pause menu restore them.
 */
#include "game/ui/GameUiController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DriveControls.h"
#include "engine/vehicle/TouchDriveControls.h"
#include "game/ads/AdSupport.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/GarageController.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/profile/ProfileKeys.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/PoliceCarControl.h"
#include "game/world/WeatherSystem.h"

#include <string>

using engine::PlayerPrefs;

engine::Ref<GameUiController> GameUiController::instance;

namespace {

// Hides by alpha and input flags and leaves the object active, unlike Show; all three change
// together so an invisible canvas does not catch touches.
void SetCanvas(engine::FadeGroup* canvas, bool shown) {
    if (!canvas) return;
    canvas->alpha = shown ? 1.0f : 0.0f;
    canvas->interactable = shown;
    canvas->blocksTouches = shown;
}

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetVolume(float volume) {
    if (engine::Audio* audio = engine::Audio::Current()) audio->SetVolume(volume);
}

// After a pause or a load the sound comes back only while the sounds setting is on.
void RestoreTimeAndVolume() {
    engine::Time::SetTimeScale(1);
    // The setting is read again here because it can change while the game is paused; 0 means on
    // and 1 means off, as in Start.
    if (PlayerPrefs::GetInt(ProfileKeys::Sounds) == 0) SetVolume(1);
}

// The start scene's build index.
constexpr int kStartScene = 0;
// Counted continues (0-based) after which the garage's upgrade page opens instead of an ad.
bool OpensUpgrades(int continued) { return continued == 0 || continued == 3 || continued == 7; }

} // namespace

void GameUiController::Awake() { engine::RegisterSingleInstance(instance, this); }

void GameUiController::Start() {
    GarageController::RecordNativeScreen(gameObject().engine());
    if (LanguageScript) LanguageScript->GameStartLanguageCheck();

    // Any value other than 1 or 2 falls to the default. The codes are not ordered the same way for
    // each setting: for sensitivity 1 is low, 2 is high and the default is medium.
    switch (PlayerPrefs::GetInt(ProfileKeys::Quality)) {
    case 1: MediumQuality(); break;
    case 2: HighQuality(); break;
    default: LowQuality(); break;
    }
    switch (PlayerPrefs::GetInt(ProfileKeys::Control)) {
    case 1: WheelControl(); break;
    case 2: GyroControl(); break;
    default: ButtonsControl(); break;
    }
    if (PlayerPrefs::GetInt(ProfileKeys::Music) == 1) MusicOff();
    else MusicOn();
    if (PlayerPrefs::GetInt(ProfileKeys::Sounds) == 1) SoundsOff();
    else SoundsOn();
    if (PlayerPrefs::GetInt(ProfileKeys::DosedGas) == 1) DosedGasOff();
    else DosedGasOn();
    switch (PlayerPrefs::GetInt(ProfileKeys::Sensitivity)) {
    case 1: SensitivityLow(); break;
    case 2: SensitivityHigh(); break;
    default: SensitivityMedium(); break;
    }
    switch (PlayerPrefs::GetInt(ProfileKeys::Brightness)) {
    // These strings repeat operation names from CD_OPERATIONS, so a renamed handler needs the same
    // change here.
    case 1: Invoke("BrightnessLight", 1.0f); break;
    case 2: Invoke("BrightnessDark", 1.0f); break;
    default: Invoke("BrightnessNormal", 1.0f); break;
    }
    RefreshCoinAndLevel();
    engine::DriveControls::SetMode(engine::DriveInputMode::Touch);

    // Counts starts: from a stored 0, two starts store 1 and 2, and the third shows the panel and
    // stores 0 again. A stored 3 to 9 climbs to 10 without a prompt, and from 10 on the counter is
    // left alone.
    const int rate = PlayerPrefs::GetInt(ProfileKeys::RateCount);
    rateUsCount = rate;
    if (rate <= 9) {
        if (rate == 2) {
            Show(RateUsPanel.get(), true);
            PlayerPrefs::SetInt(ProfileKeys::RateCount, 0);
            rateUsCount = 0;
        } else {
            PlayerPrefs::SetInt(ProfileKeys::RateCount, rate + 1);
            rateUsCount = rate + 1;
        }
    }

    // The search is only a fallback for an unset reference, and it must come before
    // RefreshBrakeHome, which does nothing without the touch controls.
    if (!TouchButtonsForBrake) TouchButtonsForBrake = GetComponentInChildren<engine::TouchDriveControls>(true);
    RefreshBrakeHome();
    PlaceNeon(0.1f);
    if (!PlayerPrefs::HasKey(ProfileKeys::FirstOpen)) {
        // The first conversation gets a 20 second countdown in place of the member's default of
        // 50.
        DialogueTimer = 20;
        OpenMessagesDialogue();
    }
    // The city case switches the view only; the spawn, weather and fog steps of OpenGame do not
    // run at start-up.
    if (IsPlayerInGarage) OpenGarage();
    else ShowView(false);
}

void GameUiController::ClickSound() {
    if (GameMainAudioSources && ButtonClckSounds) GameMainAudioSources->PlayOneShot(ButtonClckSounds);
}

void GameUiController::RefreshCoinAndLevel() {
    if (TotalCoinTextInGame) TotalCoinTextInGame->text = engine::FormatGrouped(PlayerPrefs::GetInt(ProfileKeys::TotalCoin));
    if (LevelTextInGame) LevelTextInGame->text = std::to_string(PlayerPrefs::GetInt(ProfileKeys::Level));
}

void GameUiController::RefreshBrakeHome() {
    if (TouchButtonsForBrake && BrakeButtonPosition)
        TouchButtonsForBrake->RememberBrakeHome(BrakeButtonPosition->transform().Position());
}

// Keeps canvas, camera and IsPlayerInGarage in step, so exactly one view is selected. Setting the
// overlay's alpha to 1 covers the switch, and the overlay then fades out frame by frame.
void GameUiController::ShowView(bool garage) {
    SetCanvas(GameCanvas.get(), !garage);
    Show(GameCamera.get(), !garage);
    SetCanvas(GarageCanvas.get(), garage);
    Show(MenuCamera.get(), garage);
    IsPlayerInGarage = garage;
    GameLoadingAlphaValue = 1;
}

// Moves the parent of the first neon object, so everything under that parent shifts together. The
// height is the selected car's own offset plus raise: 0.1 in the city, 0 in the garage. A missing
// car, neon object or car info leaves the position as it was.
void GameUiController::PlaceNeon(float raise) {
    CarAndUpgrades* car = CarAndUpgrades::instance.get();
    if (!car || car->NeonObj.empty() || !car->NeonObj[0] || !car->SelectedCarInfo) return;
    engine::Transform* group = car->NeonObj[0]->transform().Parent();
    if (group) group->SetLocalPosition(car->SelectedCarInfo->NeonPosition + engine::Vec3(0.0f, raise, 0.0f));
}

void GameUiController::SpawnAtRandomPoint() {
    GameControl* control = GameControl::instance.get();
    if (!control || control->PlayerSpawnPosList.empty()) return;
    // The list size is passed as the upper bound, so a valid index depends on Range leaving that
    // bound out. An empty entry means no spawn; no other point is tried.
    auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(control->PlayerSpawnPosList.size())));
    if (engine::GameObject* spawn = control->PlayerSpawnPosList[r].get()) control->SpawnPlayer(spawn->transform());
}

void GameUiController::OpenGame() {
    ShowView(false);
    PlaceNeon(0.1f);
    WeatherSystem* weather = WeatherSystem::instance.get();
    if (weather) weather->RainOnOff(true);
    Show(GarageModel.get(), false);
    SpawnAtRandomPoint();
    // Must follow the spawn, so that the camera snaps to the car's new place and not to the one it
    // left.
    if (auto* chase = GameCamera ? GameCamera->GetComponent<engine::ChaseCamera>() : nullptr) chase->Snap();
    Show(ReflectionObject.get(), PlayerPrefs::GetInt(ProfileKeys::Quality) == 2);
    // OpenGarage overwrites the renderer's fog, so the city's fog has to be applied again on the
    // way back.
    if (weather) weather->ApplyFog();
    if (CarAssistant* assistant = CarAssistant::instance.get(); assistant && assistant->CarSunLight)
        assistant->CarSunLight->transform().SetLocalEulerAngles(engine::Vec3(54.0f, -42.0f, 0.0f));
    RefreshCoinAndLevel();
    if (LanguageScript) LanguageScript->ChangeTextLanguage();
    RefreshBrakeHome();
}

void GameUiController::OpenGarage() {
    ShowView(true);
    PlaceNeon(0.0f);
    if (WeatherSystem* weather = WeatherSystem::instance.get()) weather->RainOnOff(false);
    Show(GarageModel.get(), true);
    // The garage model's transform serves as the spawn point, so the car is moved by the same call
    // as in the city.
    if (GameControl::instance && GarageModel) GameControl::instance->SpawnPlayer(GarageModel->transform());
    Show(ReflectionObject.get(), false);
    if (auto* renderer = gameObject().engine().GetSystem<engine::Renderer>()) {
        // A reference to the renderer's shared settings: these values stay in force after this
        // method, until something else writes the fog.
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

void GameUiController::PauseButton() {
    engine::Time::SetTimeScale(0);
    SetVolume(0);
    Show(GameUiPanel.get(), false);
    Show(PausePanel.get(), true);
    // Repaints the two button rows from the stored values, which double as the index of the active
    // button.
    auto tint = [this](std::vector<engine::Ref<engine::Image>>& buttons, const char* key) {
        TintButtons(buttons, PlayerPrefs::GetInt(key));
    };
    tint(QualityButtons, ProfileKeys::Quality);
    tint(ControlButtons, ProfileKeys::Control);
    ClickSound();
}

// The brake button's home is taken again after the HUD panel is back on.
void GameUiController::ResumeGame() {
    RestoreTimeAndVolume();
    Show(GameUiPanel.get(), true);
    Show(PausePanel.get(), false);
    RefreshBrakeHome();
    ClickSound();
}

void GameUiController::GarageOpen() {
    // Time scale and volume are not owned by the scene, so they are restored before the load;
    // otherwise the garage could start frozen and silent.
    RestoreTimeAndVolume();
    Show(LoadingPanel.get(), true);
    gameObject().engine().LoadScene(kStartScene);
    ClickSound();
}

void GameUiController::RaceReadyButton() {
    GameControl* control = GameControl::instance.get();
    if (control && control->CurrentRacePoint) control->CurrentRacePoint->RaceStart();
    ClickSound();
}

void GameUiController::RaceFinishContinueButton() {
    GameControl* control = GameControl::instance.get();
    if (control && control->CurrentRacePoint) control->CurrentRacePoint->RaceFinishContinue();
    PoliceCarControl* police = PoliceCarControl::instance.get();
    // Read before PoliceBustedNextButton, which may end the chase. The test further down needs the
    // state at the moment of the press, so that continuing from a bust does not start a new chase
    // at once.
    const bool policeActive = police && police->Active();
    if (policeActive) police->PoliceBustedNextButton();
    Show(FinalPanel.get(), false);
    Show(MissionWonBadge.get(), false); // a busted panel may reuse the result panel next
    // The busted fade has done its work once the player continues; left running it would drain
    // the continue countdown of every later result panel.
    PoliceBusted = false;
    if (control) Show(control->RacePointParent.get(), true);
    ClickSound();

    AdSupport* ads = AdSupport::instance.get();
    // A chase starts only above 250, not at 250 itself. This branch hides the race points shown a
    // few lines earlier, resets the police timer and leaves PlayedMissionCount alone.
    if (control && control->LastPoliceTimer > 250 && !policeActive) {
        if (police) police->PoliceActivating(true);
        Show(control->RacePointParent.get(), false);
        if (GameMainAudioSources && PoliceActivateSound) GameMainAudioSources->PlayOneShot(PoliceActivateSound);
        Show(control->Helicopter.get(), true);
        control->LastPoliceTimer = 0;
    } else {
        // The post-increment hands over the count before this press, so 0, 3 and 7 are the first,
        // fourth and eighth counted continues. The others show an ad, unless a rewarded one was
        // watched for this race.
        const int continued = PlayedMissionCount++;
        if (OpensUpgrades(continued)) {
            // The garage view is set up first because OpenGarage hides the shop panel and resets
            // the garage's text, which would undo work done by UpgradeButton.
            OpenGarage();
            if (GarageController* garage = GarageController::instance.get()) garage->UpgradeButton();
        } else if (ads && !ads->LastRaceRewardedWatch) {
            ads->FinishAndBustedPanelAds();
        }
        if (control) control->LastMissionTimer = 0;
    }
    // Cleared on both paths, so one rewarded ad spares the player at most one continue ad.
    if (ads) ads->LastRaceRewardedWatch = false;
    if (GameCameraAnimator) GameCameraAnimator->SetBool("RaceFinish", false);
}

// Only records the request; the physics step passes it on to the car.
void GameUiController::NitroButon(float value) { nitrovalue = value; }

void GameUiController::MapBigPanelOpen() {
    // The panel is opened before the language pass, so the texts are refreshed with the map
    // already up.
    MapBigPanelOpenClose(true);
    if (LanguageScript) LanguageScript->ChangeTextLanguage();
}

void GameUiController::MapBigPanelClose() { MapBigPanelOpenClose(false); }

void GameUiController::DoubleCoinButton() {
    // Passes on the reward held in LastEarnedReward at the time of the press; without ad support
    // the button does nothing.
    if (AdSupport* ads = AdSupport::instance.get()) ads->WatchVideoForFreeCoin(LastEarnedReward);
}

void GameUiController::CancelActiveMission() {
    Show(CancelMissionButton.get(), false);
    // Only raises the flag; the mission itself is not ended in this method.
    CancelMission = true;
    PhoneCloseButton();
}
