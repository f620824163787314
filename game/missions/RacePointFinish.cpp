// The end of a mission: the result and its payment, the level curve, and giving the city back.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/GarageController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/missions/LevelCurve.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RacePointShared.h"
#include "game/profile/CoinsAndXp.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarAssistant.h"

#include <cmath>
#include <string>

using namespace racepoint;

namespace {

// Must equal the constant of the same name in RacePointCheckpoints.cpp, since the drift branch
// below compares LeftTime with it exactly.
constexpr float kCancelled = 10000;
constexpr float kReopenAfter = 6; // seconds after continuing

// Out of the player's helicopter and back in the car, somewhere in the city.
void LeaveHelicopter(GameUiController& ui) {
    ui.HelicopterPlayerActive = false;
    Show(ui.HelicopterPlayer.get(), false);
    Show(ui.HelicopterCamera.get(), false);
    CarControlsUsable(ui, true);
    Show(ui.UI_HelicopterController.get(), false);
    Show(ui.ControllerPanel.get(), true);
    Show(ui.PlayerCar.get(), true);
    // Detached before it is placed, so the car no longer follows a parent's movement. The game
    // camera comes back last, once the car is at its new spot.
    if (ui.PlayerCar) ui.PlayerCar->transform().SetParent(nullptr);
    ui.SpawnAtRandomPoint();
    Show(ui.GameCamera.get(), true);
}

} // namespace

// Settles a mission once: it judges LeftTime against TargetValue, pays, updates the profile and
// level, and opens the result panel. Callers set LeftTime first and must not call it again for the
// same run, as there is no guard here. The city stays held until RaceFinishContinue.
void RacePoint::FinishedRace() {
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    CarAssistant* car = CarAssistant::instance.get();
    StartCountDown = false;
    FinishRace = true;
    if (RacePointTransform) Show(RacePointTransform.get(), true);
    if (control) Show(control->ArrowNavigator.get(), false);
    BrakeForFinish = true;
    // The panel is shown further down and starts fully transparent.
    if (ui && ui->FinalPanelAlpha) ui->FinalPanelAlpha->alpha = 0;
    CircuitLapCount = 0;
    AccepTimerChecker = 0;
    if (NavigationDebugger* route = NavigationDebugger::instance.get()) route->NavigationClose();
    AcceptTimer = 0;
    if (ui) {
        Show(ui->GameUiPanel.get(), false);
        ui->nitrovalue = 0;
        if (car && car->DriftMode) ui->DriftModeSwitch();
    }
    CameraState("RaceFinish", true);

    // Banks the drift still in progress before the result is judged. With a target of 1000, 900
    // banked and 60 points at multiplier 3, the total is 1080, LeftTime becomes 920 and the
    // mission passes. A cancelled run is left out, or a high score would replace its failing
    // value.
    if (RacePointMode == Mode::Drift && LeftTime != kCancelled && car) {
        car->DriftTotalScore += car->DriftScore * static_cast<float>(car->DriftMultiplier);
        LeftTime = 2 * TargetValue - std::nearbyint(car->DriftTotalScore);
        if (ui) SetText(ui->FinalMissionScoreText, Word("YOUR DRIFT SCORE") + ": " + engine::FormatPlain(2 * TargetValue - LeftTime));
    }

    // The one test for the modes' results. It is strict, so a value equal to the target fails.
    const bool success = LeftTime < TargetValue;
    // Read now because the flag is cleared near the end. A Reward of 1001 pays 1001 on success,
    // 125 on failure and 0 when cancelled.
    const bool cancelled = ui && ui->CancelMission;
    // A cancelled mission pays nothing; a failed one an eighth (truncated).
    const int paid = success ? Reward : cancelled ? 0 : Reward / 8;
    if (ui) {
        const engine::Vec4 tint = success ? ui->MissionCompleteColor : ui->MissionFailedColor;
        if (ui->FinalPanelImage) ui->FinalPanelImage->color = tint;
        if (ui->FinalPanelBackImage) ui->FinalPanelBackImage->color = tint;
        if (ui->MissionStatusText) {
            ui->MissionStatusText->text = Word(success ? "MISSION COMPLETE" : "MISSION FAILED");
            ui->MissionStatusText->color = engine::Vec4(1.0f);
        }
        SetText(ui->FinalRewardText, std::string("+").append(std::to_string(paid)));
        Show(ui->MissionWonBadge.get(), success);
    }
    // Cancelling only reads the stored experience, which the level bar below still needs.
    // Otherwise the same amount goes to both coins and experience.
    if (!success && cancelled) {
        CurrentXp = engine::PlayerPrefs::GetFloat("XP");
    } else {
        AddToTotalCoin(paid);
        CurrentXp = AddToXp(static_cast<float>(paid));
        if (ui) {
            Show(ui->DoubleCoinButtonUi.get(), true);
            // Kept until RaceFinishContinue sets it back to 0 and hides the button.
            ui->LastEarnedReward = paid;
        }
    }
    if (success) {
        const std::string key = std::to_string(RaceId);
        // The first win sets the flag and hides the "new" icon; repeats skip this but still raise
        // the win total. Points sharing a RaceId would share this flag.
        if (engine::PlayerPrefs::GetInt(key.c_str()) == 0) {
            engine::PlayerPrefs::SetInt(key.c_str(), 1);
            Show(MapIconIsNew.get(), false);
        }
        engine::PlayerPrefs::SetInt("TOTAL WIN", engine::PlayerPrefs::GetInt("TOTAL WIN") + 1);
    } else {
        // A cancelled mission counts as a loss too.
        engine::PlayerPrefs::SetInt("TOTAL LOSE", engine::PlayerPrefs::GetInt("TOTAL LOSE") + 1);
    }

    // Needs CurrentXp from the payment above. The returned level is saved, and its bounds become
    // the ends of the slider.
    const LevelBar bar = LevelUp(engine::PlayerPrefs::GetInt("LEVEL"), CurrentXp);
    engine::PlayerPrefs::SetInt("LEVEL", bar.level);
    Level = static_cast<float>(bar.level);
    MinXp = bar.minXp;
    MaxXp = bar.maxXp;

    if (ui) {
        Show(ui->FinalPanel.get(), true);
        SetText(ui->LevelText, std::to_string(bar.level));
        if (ui->LevelSlider) {
            // The range goes in before the value, which belongs to the new level's bounds and not
            // to those shown before.
            ui->LevelSlider->minValue = MinXp;
            ui->LevelSlider->maxValue = MaxXp;
            ui->LevelSlider->SetValue(CurrentXp);
        }
        Show(ui->RaceInfoPanel.get(), false);
    }
    // The checkpoints share one parent, so hiding the first one's parent hides the whole route.
    if (!CheckPoints.empty() && CheckPoints[0] && CheckPoints[0]->transform().Parent())
        Show(&CheckPoints[0]->transform().Parent()->gameObject(), false);
    // Cleared only now that the result has been used; callers find 0 here after the call.
    LeftTime = 0;
    if (ui) {
        ui->RefreshCoinAndLevel();
        // Left set, it would make RunPhase cancel the next mission on its first frame.
        ui->CancelMission = false;
        Show(ui->CancelMissionButton.get(), false);
        Show(ui->ControllerPanel.get(), false);
    }
    // Starting point of the steering sweep that LateUpdate runs while BrakeForFinish holds the
    // car.
    FinishSteerTimer = -0.5f;
    if (control && Raced())
        for (const auto& racer : control->RacerAi) {
            if (!racer) continue;
            racer->FreeCityDrive = true; // they drive on through the city
            racer->AiRaceStart = false;
        }
    if (control) Show(control->Helicopter.get(), false);
    if (AiPlayerControl* offender = AiPlayerControl::instance.get(); offender && RacePointMode == Mode::CopChase)
        Show(&offender->gameObject(), false);
}

// Second half of the ending, after the result panel: it puts the points back in the city, releases
// the car, restores the controls and returns the player's own vehicle where the mode had replaced
// it.
void RacePoint::RaceFinishContinue() {
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    // This point's branch goes back under the container before the container is shown, so it
    // appears together with the other points.
    if (engine::Transform* branch = transform().Parent(); branch && Parent) branch->SetParent(&Parent->transform());
    if (Parent) Show(Parent.get(), true);
    if (control) control->CurrentRacePoint = nullptr;
    // Called by name, so the text must match the entry in CD_OPERATIONS; renaming the method alone
    // would break the delayed reopening.
    Invoke("ReOpenPoint", kReopenAfter);
    if (ui && ui->GameMinVolumeAudioSources) ui->GameMinVolumeAudioSources->Stop();
    // Without this, LateUpdate would go on cutting the gas and pulling the handbrake.
    BrakeForFinish = false;
    if (ui) {
        if (ui->GameCanvas) Show(&ui->GameCanvas->gameObject(), true);
        Show(ui->ControllerPanel.get(), true);
        ui->RefreshBrakeHome();
    }
    if (control) {
        Show(control->ArrowNavigator.get(), false);
        control->OnRace = false;
    }
    if (ui) {
        Show(ui->DoubleCoinButtonUi.get(), false);
        ui->LastEarnedReward = 0;
        Show(ui->GameUiPanel.get(), true);
        for (auto& icon : ui->MiniMapRacePoints)
            if (icon) Show(&icon->gameObject(), true);
    }
    switch (RacePointMode) {
    case Mode::CopChase:
        // Police mode ends before the shared car switch below runs; the other modes enter at that
        // switch.
        if (GarageController* garage = GarageController::instance.get()) garage->isPoliceModeOn = false;
        [[fallthrough]];
    case Mode::Truck:
    case Mode::Limousine:
    case Mode::MotorcycleTransport:
        // The player's own car is read from the profile, not remembered by this object.
        SwitchCar(engine::PlayerPrefs::GetInt("REAL SELECTED CAR"));
        break;
    case Mode::Helicopter:
        if (ui) LeaveHelicopter(*ui);
        break;
    default:
        break;
    }
    // Restored only by points flagged for it, so other missions leave the train way collider as
    // they found it.
    if (TrainWayColliderClose && control && control->TrainWayCollider) control->TrainWayCollider->SetEnabled(true);
    // Refreshed a second time, now that the switch above may have changed the vehicle.
    if (ui) ui->RefreshBrakeHome();
}
