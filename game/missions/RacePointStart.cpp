// Preparing a mission, starting it and the countdown that holds the car.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/CarAndUpgrades.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/garage/GarageController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/world/PoliceCarControl.h"
#include "game/missions/RacePointShared.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"

#include <cmath>

using namespace racepoint;

namespace {

// Car codes of the lent vehicles.
constexpr int kTruck = 37, kLimousine = 36, kMotorcycle = 38, kFirstPolice = 33, kLastPolice = 35;
constexpr int kPlayerSlot = 3; // start slot of the passenger and helicopter modes

// The rigid body is looked up on the object that carries GameControl, and comes back null when
// there is no GameControl yet, so callers test it before use.
engine::RigidBody* CarBody() {
    GameControl* control = GameControl::instance.get();
    return control ? control->GetComponent<engine::RigidBody>() : nullptr;
}

void SetKinematic(bool kinematic) {
    if (engine::RigidBody* body = CarBody()) body->SetIsKinematic(kinematic);
}

bool DriftModeOn() {
    CarAssistant* car = CarAssistant::instance.get();
    return car && car->DriftMode;
}

// The UI offers only a switch that flips the mode, so the wanted state is compared with the
// current one first. Asking twice for the same state must not flip it back. With no CarAssistant
// the mode reads as off.
void SetDriftMode(bool on) {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && DriftModeOn() != on) ui->DriftModeSwitch();
}

// The car rides in the player's helicopter: at the helicopter's centre, `scale` its size.
void Stow(GameUiController& ui, float scale) {
    engine::GameObject* car = ui.PlayerCar.get();
    if (!car || !ui.HelicopterPlayer) return;
    engine::Transform& t = car->transform();
    // The parent has to be set first, because the angles, position and scale below are local to
    // it.
    t.SetParent(&ui.HelicopterPlayer->transform(), false);
    t.SetLocalEulerAngles(engine::Vec3(0.0f));
    t.SetLocalPosition(engine::Vec3(0.0f));
    t.SetLocalScale(engine::Vec3(scale));
}

// The helicopter mission flies the player's helicopter from the start slot, the car inside it
// and its controls out of the way.
void BoardHelicopter(GameUiController& ui, const engine::Transform* slot) {
    ui.HelicopterPlayerActive = true;
    Show(ui.HelicopterPlayer.get(), true);
    Show(ui.HelicopterCamera.get(), true);
    Show(ui.UI_HelicopterController.get(), true);
    CarControlsUsable(ui, false);
    // PrepareToRace has released the car just before this runs, so it must be frozen again here or
    // physics would go on moving it inside the helicopter.
    SetKinematic(true);
    // At scale zero the car takes up no room while the ready panel is up. RaceStart stows it again
    // at full size.
    Stow(ui, 0.0f);
    // Out of sight is not enough: the car's wheels would stand on the helicopter's own body and
    // lift it off its slot while the ready panel is up.
    Show(ui.PlayerCar.get(), false);
    Show(ui.GameCamera.get(), false);
    // Without a start slot the mission still switches to the helicopter's camera and controls;
    // only the placing is skipped, and the helicopter stays where it was.
    if (!slot || !ui.HelicopterPlayer) return;
    ui.HelicopterPlayer->transform().SetPositionAndRotation(slot->Position(), slot->Rotation());
    // Moving the transform does not stop the body, so speed left from earlier flying would carry
    // the helicopter off the slot.
    if (auto* body = ui.HelicopterPlayer->GetComponent<engine::RigidBody>()) body->SetVelocity(engine::Vec3(0.0f));
}

// Only the upper end of the range is set. The slider's current value is left as it was, for the
// running phase to write.
void ShowSlider(GameUiController& ui, float maximum) {
    if (!ui.DriftCompleteSlider) return;
    Show(&ui.DriftCompleteSlider->gameObject(), true);
    ui.DriftCompleteSlider->maxValue = maximum;
}

} // namespace

// Makes a lent or restored car the current one. The garage's code and the preference are written
// before the car is opened, and the upgrades are checked last, against the car just opened.
void RacePoint::SwitchCar(int code) {
    // The player's own choice stays under "REAL SELECTED CAR"; the finish restores it.
    if (GarageController* garage = GarageController::instance.get()) garage->SelectedCarCode = code;
    engine::PlayerPrefs::SetInt("SELECTED CAR", code);
    if (CarAndUpgrades* cars = CarAndUpgrades::instance.get()) cars->OpenSelectedCar(code);
    if (GarageController* garage = GarageController::instance.get()) garage->AllUpgradesChecking();
}

// An index out of range, an empty entry or a checkpoint without a box is ignored, so callers may
// pass an index without testing it first.
void RacePoint::SetCheckpointCollider(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(CheckPoints.size()) || !CheckPoints[index]) return;
    if (auto* box = CheckPoints[index]->GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

// An empty result means the mode has no target to show, and PrepareToRace then leaves out the
// "TARGET" caption too. The speed mode's text is fixed and does not follow TargetValue.
std::string RacePoint::TargetText() const {
    switch (RacePointMode) {
    case Mode::Drift:
    case Mode::DriftFree:
    case Mode::PassNear:
        return engine::FormatPlain(TargetValue);
    case Mode::TimeLeft:
        return engine::FormatNearest(TargetValue) + " sec";
    case Mode::Speed:
        return "320 km/h";
    case Mode::Radar:
    case Mode::CopChase: // its target is a time left over, not one to beat
    case Mode::MotorcycleStunt:
    case Mode::CopHelicopter:
        return "";
    default: // the timed routes: a time limit
        return engine::FormatClock(TargetValue);
    }
}

// PrepareToRace and GoRivals both ask this, so the modes that place racers are the same ones that
// later release them.
bool RacePoint::Raced() const { return RacePointMode == Mode::Sprint || RacePointMode == Mode::Circuit; }

// The last start slot is the player's; the racers take the ones before it, agents on.
void RacePoint::PlaceRacers() {
    GameControl* control = GameControl::instance.get();
    const int slots = static_cast<int>(RacerSpawnPoint.size());
    for (int i = 0; control && i < slots; ++i) {
        if (!RacerSpawnPoint[i]) continue;
        // With four slots, racers 0 to 2 take slots 0 to 2 and slot 3 is the player's. A slot with
        // no racer at its index simply stays empty.
        if (i == slots - 1) {
            control->SpawnPlayer(RacerSpawnPoint[i]->transform());
        } else if (i < static_cast<int>(control->RacerAi.size()) && control->RacerAi[i]) {
            AiRacerControl& racer = *control->RacerAi[i];
            Show(&racer.gameObject(), true);
            racer.SetTransform(RacerSpawnPoint[i]->transform());
            // The agent is enabled only after the racer stands on its slot. AiRaceStart is not
            // touched here; GoRivals sets it at "GO!".
            if (racer.AiPlayer) racer.AiPlayer->SetEnabled(true);
        }
    }
}

// Sets the mission up behind the ready panel: places the car and racers, resets checkpoints and
// panels, then lends a vehicle if the mode needs one. The clock does not run yet; RaceStart begins
// the countdown.
void RacePoint::PrepareToRace() {
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    FinishRace = false;
    // The car is held kinematic while it is moved about, so physics does not act on it between the
    // steps; it is released once everything is placed.
    SetKinematic(true);
    if (CarAssistant* car = CarAssistant::instance.get()) car->DriftTotalScore = 0;

    engine::Transform* car = control ? &control->transform() : nullptr;
    if (CheckPoints.empty()) {
        if (car) car->SetPositionAndRotation(transform().Position() + engine::Vec3(0.0f, 1.0f, 0.0f), transform().Rotation());
    } else {
        if (car && CheckPoints[0]) {
            car->SetPosition(CheckPoints[0]->transform().Position() + engine::Vec3(0.0f, 1.0f, 0.0f));
            // Turning comes after moving, since the direction is taken from where the car now
            // stands. With a single checkpoint there is nothing to face and the car keeps its
            // rotation.
            if (CheckPoints.size() > 1 && CheckPoints[1]) car->LookAt(CheckPoints[1]->transform().Position());
        }
        CurrentCheckPoint = 0;
        TotalPassedCheckpoint = 0;
        if (CheckPoints[0] && CheckPoints[0]->transform().Parent())
            Show(&CheckPoints[0]->transform().Parent()->gameObject(), true);
        // Just the first checkpoint can be hit, in step with CurrentCheckPoint being 0. Leaving
        // others enabled from an earlier run would let them be touched out of order.
        for (int i = 0; i < static_cast<int>(CheckPoints.size()); ++i) SetCheckpointCollider(i, i == 0);
    }
    if (PoliceCarControl* police = PoliceCarControl::instance.get()) police->PoliceActivating(false);

    if (RacePointTransform) Show(RacePointTransform.get(), false);
    RaceAccept = true;
    if (control) control->CurrentRacePoint = this;

    if (ui) {
        // Both overlays start full and catching touches, which is the state PanelFade drains from;
        // without this a second mission would find them already empty and its buttons open at
        // once.
        for (engine::Image* overlay : {ui->ReadyCountdownSlider.get(), ui->ContinueCountdownSlider.get()}) {
            if (!overlay) continue;
            overlay->raycastTarget = true;
            overlay->fillAmount = 1;
        }
        if (ui->FinalPanelAlpha) ui->FinalPanelAlpha->alpha = 0;
        if (ui->RaceReadyPanelAlpha) ui->RaceReadyPanelAlpha->alpha = 0;
        Show(ui->RaceReadyPanel.get(), true);
        if (ui->RaceModeImage) ui->RaceModeImage->sprite = RaceModeSprite;
        SetText(ui->RaceModeText, RaceModeString);
        SetText(ui->RaceDescriptionText, RaceDescription);
        SetText(ui->RewardedText, std::to_string(Reward));
        if (ui->RaceAcceptSlider) Show(&ui->RaceAcceptSlider->gameObject(), false);
        if (ui->DriftCompleteSlider) Show(&ui->DriftCompleteSlider->gameObject(), false);
        Show(ui->GameUiPanel.get(), false);
        ui->GameLoadingAlphaValue = 2;
        for (auto& icon : ui->MiniMapRacePoints)
            if (icon) Show(&icon->gameObject(), false);
    }
    CameraState("RaceStart", true);

    // A time-left run raises its target; every run starts from the scene's.
    if (TempTargetForTimeLeft != 0) TargetValue = TempTargetForTimeLeft;
    else TempTargetForTimeLeft = TargetValue;
    // This must follow the reset of the target, because TargetText reads TargetValue. If the
    // scene's target is 60 and a run raised it to 70, the panel shows 60 again.
    if (ui) {
        const std::string target = TargetText();
        SetText(ui->RaceTargetText, target.empty() ? target : Word("TARGET") + ": " + target);
    }
    if (ui) Play(ui->RaceAcceptSound);

    if (Raced()) PlaceRacers();
    // The release comes before the mode switch, so that BoardHelicopter's own freeze is the one
    // that lasts.
    SetKinematic(false);

    // Slots count from zero, so this needs at least four entries and a filled one at index 3.
    // Otherwise the car stays where the checkpoint code above put it.
    const bool playerSlot = static_cast<int>(RacerSpawnPoint.size()) > kPlayerSlot && RacerSpawnPoint[kPlayerSlot];
    switch (RacePointMode) {
    case Mode::Truck:
        SwitchCar(kTruck);
        break;
    case Mode::CopChase:
        if (GarageController* garage = GarageController::instance.get()) garage->isPoliceModeOn = true;
        // The upper bound is exclusive, hence the plus one: codes 33, 34 and 35 can all be drawn.
        SwitchCar(engine::Random::Range(kFirstPolice, kLastPolice + 1));
        if (AiPlayerControl* offender = AiPlayerControl::instance.get()) offender->GuiltyEscortStart();
        CatchScore = 0;
        break;
    case Mode::Limousine:
        SwitchCar(kLimousine);
        // The slot overrides the earlier placing at the first checkpoint, and is applied after the
        // switch so that it holds for the lent car.
        if (control && playerSlot) control->SpawnPlayer(RacerSpawnPoint[kPlayerSlot]->transform());
        break;
    case Mode::MotorcycleTransport:
        SwitchCar(kMotorcycle);
        if (control && playerSlot) control->SpawnPlayer(RacerSpawnPoint[kPlayerSlot]->transform());
        break;
    case Mode::Helicopter:
        if (ui) BoardHelicopter(*ui, playerSlot ? &RacerSpawnPoint[kPlayerSlot]->transform() : nullptr);
        break;
    default:
        break;
    }
    if (TrainWayColliderClose && control && control->TrainWayCollider) control->TrainWayCollider->SetEnabled(false);
    if (ui) ui->RefreshBrakeHome();
}

// Closes the ready panel, starts the countdown and loads the timers and sliders of the mode. Phase
// logic waits until CountdownStep has run the count out.
void RacePoint::RaceStart() {
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    SetKinematic(false);
    if (CarAssistant* car = CarAssistant::instance.get(); car && car->VehicleControl) car->VehicleControl->nitro = 100;
    if (ui) Show(ui->RaceReadyPanel.get(), false);
    // The shown number is rounded, so starting at 3.5 gives "3", "2" and "1" a full second each:
    // 3.48 and 2.6 both read "3", while 2.4 reads "2".
    CountDown = 3.5f;
    StartCountDown = true;

    engine::Transform* branch = transform().Parent();
    // The branch is moved to the top level before Parent is hidden; if it hung under Parent,
    // hiding that would take this mission point away with it.
    if (branch && branch->Parent()) branch->SetParent(nullptr);
    if (Parent) Show(Parent.get(), false);

    if (ui) {
        Show(ui->CancelMissionButton.get(), true);
        Show(ui->GameUiPanel.get(), true);
        Play(ui->CountdownRace);
        // The modes without a rule of their own never write the score line: an earlier mission's is not theirs.
        SetText(ui->FinalMissionScoreText, "");
    }
    CameraState("RaceStart", false);
    // Drift is cleared for every mode first, so a setting left on from free driving does not carry
    // over; the drift modes turn it on again below.
    SetDriftMode(false);

    switch (RacePointMode) {
    case Mode::Drift:
    case Mode::DriftFree:
        SetDriftMode(true);
        SupporterLeftTimer = 120;
        LeftTime = TargetValue;
        if (ui) ShowSlider(*ui, TargetValue);
        break;
    case Mode::TimeLeft:
        LeftTime = TargetValue;
        if (ui) ShowSlider(*ui, TargetValue);
        break;
    case Mode::PassNear:
        // The time allowed grows with the number to pass: a target of 10 gives a LeftTime of 120.
        LeftTime = 12 * TargetValue;
        if (control) control->TotalPassedCar = 0;
        break;
    case Mode::Speed:
        SupporterLeftTimer = 120;
        if (ui) ShowSlider(*ui, 238);
        break;
    case Mode::CopChase:
        LeftTime = 120;
        if (ui) ShowSlider(*ui, 100);
        break;
    case Mode::Helicopter:
        if (ui) Show(ui->PlayerCar.get(), false);
        // The release at the top of this method also freed the stowed car, so it is frozen again
        // before it is put back in the helicopter at full size.
        SetKinematic(true);
        if (ui) Stow(*ui, 1.0f);
        break;
    default:
        break;
    }
    if (ui && ui->GameMinVolumeAudioSources && !ui->RaceMusic.empty()) {
        // The list was checked not to be empty, so the range from 0 up to its size, which is
        // excluded, yields a valid index.
        const int track = engine::Random::Range(0, static_cast<int>(ui->RaceMusic.size()));
        ui->GameMinVolumeAudioSources->SetClip(ui->RaceMusic[track]);
        ui->GameMinVolumeAudioSources->Play();
    }
    // The race counts as on from the start of the countdown, not from "GO!".
    if (control) control->OnRace = true;
    if (ui) ui->RefreshBrakeHome();
}

void RacePoint::CountdownStep(float dt) {
    GameUiController* ui = GameUiController::instance.get();
    CountDown -= dt;
    if (CountDown > 0.5f) {
        const std::string n = engine::FormatNearest(CountDown);
        if (ui) {
            SetText(ui->RaceCountdownText, n);
            SetText(ui->RaceCountdownTextNew, n);
        }
        BrakeForStart = true;
    } else if (CountDown > -0.5f) {
        const std::string go = Word("GO!");
        // The label's own text is the once-only guard. The first frame finds a number there and
        // releases the rivals; later frames find "GO!" and do nothing. Other code writing to this
        // label in that second would release them again.
        if (ui && ui->RaceCountdownText && ui->RaceCountdownText->text != go) {
            SetText(ui->RaceCountdownText, go);
            SetText(ui->RaceCountdownTextNew, go);
            GoRivals();
        }
        BrakeForStart = false;
    } else {
        RunPhase(dt);
    }
}

// The first "GO!" frame: the racers race, the offender flees.
void RacePoint::GoRivals() {
    if (Raced()) {
        if (GameControl* control = GameControl::instance.get())
            for (const auto& racer : control->RacerAi) {
                if (!racer) continue;
                // This runs over the whole racer list, including racers PlaceRacers had no slot
                // for and so did not enable.
                if (racer->AiPlayer) racer->AiPlayer->SetEnabled(true);
                racer->AiRaceStart = true;
            }
    } else if (RacePointMode == Mode::CopChase) {
        // The offender was set going as an escort in PrepareToRace; here it changes over to
        // fleeing, once the police car is no longer held.
        if (AiPlayerControl* offender = AiPlayerControl::instance.get()) offender->GuiltyEscapeStart();
    }
}
