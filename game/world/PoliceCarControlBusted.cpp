// The busted sequence: the player's car halted on the handbrake with its steering sweeping right,
// the result panel in its failure colours, 500 coins and 500 experience paid all the same.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ColorGrading.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/localization/LocalizeManager.h"
#include "game/missions/GameControl.h"
#include "game/profile/CoinsAndXp.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/PoliceCarControl.h"

#include <string>

using engine::PlayerPrefs;

namespace {

constexpr int kBustedReward = 500;

// Skips a null object, and leaves one already in the wanted state alone so SetActive runs only on
// a real change.
void Show(engine::GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

// Null while there is no CarAssistant or it has no vehicle, so both callers test the result before
// use.
engine::VehicleController* PlayerCar() {
    CarAssistant* assistant = CarAssistant::instance.get();
    return assistant ? assistant->VehicleControl.get() : nullptr;
}

std::string Word(const char* id) { return Vantrel::LocalizeManager::Instance().Convert(id); }

} // namespace

// Halts both cars and fills the result panel. Every call pays the reward again, so it belongs once
// per capture. With no UI controller the panel is skipped, but the payment and the halting still
// happen.
void PoliceCarControl::Busted() {
    BustedPlayer = true;
    FinishSteerTimer = -0.5f;
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    // Comes ahead of the Xp read for the slider and of RefreshCoinAndLevel; keep this order if the
    // panel is to show totals that include the reward.
    AddToTotalCoin(kBustedReward);
    AddToXp(kBustedReward);
    if (ui) {
        if (ui->FinalPanelAlpha) ui->FinalPanelAlpha->alpha = 0;
        ui->PoliceBusted = true;
        if (ui->FinalPanelImage) ui->FinalPanelImage->color = ui->MissionFailedColor;
        if (ui->FinalPanelBackImage) ui->FinalPanelBackImage->color = ui->MissionFailedColor;
        if (ui->MissionStatusText) ui->MissionStatusText->text = Word("BUSTED");
        if (ui->FinalRewardText) ui->FinalRewardText->text = std::string("+").append(std::to_string(kBustedReward));
        Show(ui->FinalPanel.get(), true);
        // The level itself moves only at the next mission result.
        const int level = PlayerPrefs::GetInt(ProfileKeys::Level);
        if (ui->LevelText) ui->LevelText->text = std::to_string(level);
        if (ui->LevelSlider) {
            // The slider spans the current level only: at level 3 it runs from LevelUpXp(2) to
            // LevelUpXp(3).
            ui->LevelSlider->minValue = LevelUpXp(level - 1);
            ui->LevelSlider->maxValue = LevelUpXp(level);
            ui->LevelSlider->SetValue(PlayerPrefs::GetFloat(ProfileKeys::Xp));
        }
        Show(ui->RaceInfoPanel.get(), false);
        ui->RefreshCoinAndLevel();
        if (ui->FinalMissionScoreText) ui->FinalMissionScoreText->text = Word("YOU MUST BE FASTER");
        Show(ui->GameUiPanel.get(), false);
        Show(ui->ControllerPanel.get(), false); // the car is out of the player's hands, as under a mission's result
        if (ui->GameCameraAnimator) ui->GameCameraAnimator->SetBool("RaceFinish", true);
    }
    if (engine::VehicleController* car = PlayerCar()) car->finalDriveRatio = 4;
    // The police car stops by the player instead of pushing on at full throttle.
    if (Car) {
        // Set once here, unlike the player's inputs, which LateUpdate writes again every frame.
        Car->gasInput = 0;
        Car->brakeInput = 1;
    }
    if (control) {
        Show(control->HelicopterTargetImage.get(), false);
        Show(control->Helicopter.get(), false);
    }
}

// Holds the player's car from Busted until PoliceBustedNextButton clears BustedPlayer. The inputs
// are rewritten each frame, so values set elsewhere in between do not last.
void PoliceCarControl::LateUpdate() {
    if (!BustedPlayer) return;
    if (engine::VehicleController* car = PlayerCar()) {
        car->gasInput = 0;
        car->handbrakeInput = 1;
        car->steerInput = FinishSteerTimer;
    }
    // Grows by one per second from the -0.5 set in Busted, so the steering takes about 1.5 s to
    // reach 1 and then stays there.
    if (FinishSteerTimer < 1) FinishSteerTimer += engine::Time::deltaTime();
}

// Leaves the busted state: dropping the flag makes LateUpdate let go of the player's car, and the
// pressure is zeroed before the pursuit is ended. Both GameControl timers restart from 0.
void PoliceCarControl::PoliceBustedNextButton() {
    BustedPlayer = false;
    TargetHealth = 0;
    PoliceActivating(false);
    if (GameControl* control = GameControl::instance.get()) {
        control->LastMissionTimer = 0;
        control->LastPoliceTimer = 0;
    }
    if (ColorEffectPolice) ColorEffectPolice->saturation = 1;
    if (GameUiController* ui = GameUiController::instance.get()) {
        Show(ui->GameUiPanel.get(), true);
        // While the player is in the helicopter the car's controls stay hidden.
        Show(ui->ControllerPanel.get(), !ui->HelicopterPlayerActive);
    }
}
