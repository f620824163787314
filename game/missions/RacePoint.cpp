// The mission point's start-up, trigger volume, acceptance and radar, and its per-frame step.
// Preparation, start and the countdown are in RacePointStart.cpp, checkpoints in
// RacePointCheckpoints.cpp, the finish in RacePointFinish.cpp.
#include "game/missions/RacePoint.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/audio/AudioSource.h"
#include "game/localization/LocalizeManager.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePointShared.h"
#include "game/profile/CoinsAndXp.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarAssistant.h"

#include <cmath>
#include <string>

namespace {

// What a mode is called in code, and the ids its title and description are translated from. An
// empty title means the mode has no texts of its own.
struct ModeWords {
    const char* name;
    const char* title;
    const char* description;
};

// Indexed by the numeric value of Mode, so rows must stay in the enum's order. A row left out
// would leave null pointers at the end, which EnterDescription would dereference.
constexpr ModeWords kModes[RacePoint::kModeCount] = {
    {"Sprint", "STREET RACE", "Cross the finish line asap."},
    {"Circuit", "LAP RACE", "Race a track three laps."},
    {"Drift", "DRIFT KING", "Make the longest drifts and collect points."},
    {"TimeLeft", "TIME LEFT", "Get additional time at each checkpoint and complete the race."},
    {"PassNear", "TRAFFIC RACER", "You must pass near the vehicles in traffic."},
    {"Radar", "SPEED TRAP", "You must pass as fast as you can."},
    {"Speed", "MAX SPEED", "Drive as fast as you can in two minutes."},
    {"DriftFree", "DRIFT KING", "Freely make the longest drifts and collect points."},
    {"Truck", "TRUCK TRAILER", "Transport the car on the trailer with the truck."},
    {"CopChase", "COP CHASE", "Catch traffic monsters before time runs out."},
    {"Limousine", "LIMOUSINE", "Take the lady to her destination in a limousine."},
    {"MotorcycleStunt", "", ""},
    {"MotorcycleTransport", "MOTORCYCLE PASSENGER", "Take the lady to her destination in a motorcycle."},
    {"Helicopter", "HELICOPTER", "Cross the finish line asap with helicopter."},
    {"CopHelicopter", "", ""},
};

// The car's colliders sit on children of the tagged car root, which holds the body.
bool IsPlayer(const engine::Collider& other) {
    const engine::RigidBody* body = other.AttachedRigidbody();
    return other.gameObject().CompareTag("Player") || (body && body->gameObject().CompareTag("Player"));
}

// A value outside the table gets the first row, so callers always have strings to read.
const ModeWords& Words(RacePoint::Mode mode) {
    const auto i = static_cast<int>(mode);
    return kModes[i >= 0 && i < RacePoint::kModeCount ? i : 0];
}

} // namespace

namespace racepoint {

std::string Word(const char* id) { return Vantrel::LocalizeManager::Instance().Convert(id); }

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

void Play(const std::shared_ptr<engine::AudioClip>& clip) {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->GameMainAudioSources && clip) ui->GameMainAudioSources->PlayOneShot(clip);
}

float CarSpeed() {
    CarAssistant* car = CarAssistant::instance.get();
    return car ? car->Speed : 0.0f;
}

// The limits are strict and the shares use integer division: with a reward of 1000, exactly 120
// still falls in the lowest tier and pays 125, while 121 pays the full 1000.
RadarTier RadarTierFor(float speed, int reward) {
    if (speed > 190) return {reward / 3, "AWESOME SPEED"};
    if (speed > 160) return {reward / 2, "GREAT SPEED"};
    if (speed > 120) return {reward, "GOOD SPEED"};
    return {reward / 8, "BAD SPEED"};
}

} // namespace racepoint

using namespace racepoint;

const char* RacePoint::ModeName(Mode mode) { return Words(mode).name; }
const char* RacePoint::TitleWord(Mode mode) { return Words(mode).title; }
const char* RacePoint::DescriptionWord(Mode mode) { return Words(mode).description; }

// FinishRace starts true because that is the idle state: Update then stops before the countdown,
// and AcceptanceSlider may drop a stale attempt. The first child is taken as the marker that
// Update spins and the radar hides.
void RacePoint::Start() {
    const bool won = engine::PlayerPrefs::GetInt(std::to_string(RaceId).c_str()) != 0;
    if (RacePointMode != Mode::Radar && !won && MapIconIsNew) MapIconIsNew->SetActive(true);
    if (transform().ChildCount() > 0) RacePointTransform = &transform().GetChild(0)->gameObject();
    FinishRace = true;
    RaceAccept = false;
    StartCountDown = false;
    if (engine::Transform* parent = transform().Parent(); parent && parent->Parent()) Parent = &parent->Parent()->gameObject();
    // The maps are in city coordinates; the scene may have been re-centred before this point starts.
    const engine::Vec3 p = engine::WorldOrigin::ToCity(transform().Position());
    // City x and z become the icon's x and y. The big map's icon copies this position, so it is
    // placed only when the minimap icon exists.
    if (MiniMapIcon) MiniMapIcon->transform().SetLocalPosition(engine::Vec3(p.x, p.z, 0.0f));
    if (BigMapIcon && MiniMapIcon) BigMapIcon->transform().SetLocalPosition(MiniMapIcon->transform().LocalPosition());
}

// A mode with an empty title leaves both strings as they were.
void RacePoint::EnterDescription() {
    const ModeWords& w = Words(RacePointMode);
    if (*w.title == '\0') return;
    RaceModeString = Word(w.title);
    RaceDescription = Word(w.description);
}

// Modes not listed respawn on the route, so a newly added mode does too unless it gets a case
// here.
bool RacePoint::RespawnsOnRoute(Mode mode) {
    switch (mode) {
    case Mode::TimeLeft:
    case Mode::PassNear:
    case Mode::Radar:
    case Mode::Speed:
    case Mode::DriftFree:
    case Mode::Helicopter:
        return false;
    default:
        return true;
    }
}

void RacePoint::OnTriggerEnter(engine::Collider& other) {
    if (RaceAccept || !IsPlayer(other)) return;
    GameUiController* ui = GameUiController::instance.get();
    if (ui) Play(RacePointMode == Mode::Radar ? ui->RadarSound : ui->RacePointEnterSound);
}

// Runs on physics steps, hence the fixed delta. It only fills AcceptTimer; AcceptanceSlider,
// called from Update, reads it and starts the preparation. An open phone panel freezes the timer
// without clearing it.
void RacePoint::OnTriggerStay(engine::Collider& other) {
    if (RaceAccept || !IsPlayer(other)) return;
    GameUiController* ui = GameUiController::instance.get();
    const bool phoneOpen = ui && ui->PhonePanel && ui->PhonePanel->ActiveSelf();
    if (!phoneOpen) {
        if (ui && ui->TempNavigationTarget && ui->TempNavigationTarget.get() == &gameObject() && NavigationDebugger::instance)
            NavigationDebugger::instance->NavigationClose();
        const float step = engine::Time::fixedDeltaTime();
        if (RacePointMode != Mode::Radar) {
            // Rolling at 10 or more drains the timer at the rate it fills, so a brief creep costs
            // a little progress and not all of it.
            if (CarSpeed() < 10) AcceptTimer += step;
            else if (AcceptTimer > 0) AcceptTimer -= step;
        } else if (!RadarUsed) {
            RadarPass();
        }
    }
    EnterDescription();
}

void RacePoint::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Both clocks are cleared together, so the next visit starts from nothing.
    AcceptTimer = 0;
    AccepTimerChecker = 0;
    if (GameUiController* ui = GameUiController::instance.get(); ui && ui->RaceAcceptSlider)
        Show(&ui->RaceAcceptSlider->gameObject(), false);
}

// Measures, shows and pays one pass. The speed is read once at the top, so the figure shown and
// the tier paid come from the same value.
void RacePoint::RadarPass() {
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    TempSpeedForRadar = CarSpeed();
    if (ui) {
        Show(ui->RaceInfoPanel.get(), true);
        SetText(ui->RaceInfoTop, Word("YOUR SPEED"));
        // Only the displayed figure is scaled: a speed of 100 reads as 134 km/h, while the tiers
        // compare the unscaled 100.
        SetText(ui->RaceInfoMid, engine::FormatNearest(TempSpeedForRadar * 1.34) + " km/h");
        if (ui->FlashEffect) ui->FlashEffect->alpha = 1;
        if (ui->DriftCompleteSlider) Show(&ui->DriftCompleteSlider->gameObject(), false);
    }
    const RadarTier tier = RadarTierFor(TempSpeedForRadar, Reward);
    AddToTotalCoin(tier.share);
    CurrentXp = AddToXp(static_cast<float>(tier.share));
    if (ui) SetText(ui->RaceInfoBottom, Word(tier.word));
    if (control) {
        control->PopupEarnedCoinCount = tier.share;
        if (TempSpeedForRadar > 80) control->OnRace = true; // every tier above the lowest is past 120
        control->CurrentRacePoint = nullptr;
        control->PopupGoldTimer = 1;
    }
    if (RacePointTransform) Show(RacePointTransform.get(), false);
    // Keeps OnTriggerStay from paying again on each physics step while the car is inside. The call
    // below clears it after 3 seconds and finds RadarReopen by its name, so a rename must change
    // the string too. A car still inside by then is measured again.
    RadarUsed = true;
    if (ui) ui->RefreshCoinAndLevel();
    Invoke("RadarReopen", 3);
}

void RacePoint::RadarReopen() {
    RadarUsed = false;
    if (RacePointTransform) Show(RacePointTransform.get(), true);
    GameUiController* ui = GameUiController::instance.get();
    if (ui) {
        Show(ui->RaceInfoPanel.get(), false);
        if (ui->RaceAcceptSlider) Show(&ui->RaceAcceptSlider->gameObject(), false);
    }
    AcceptTimer = 0;
    AccepTimerChecker = 0;
    if (GameControl* control = GameControl::instance.get()) control->OnRace = false;
}

// With RaceAccept cleared, the trigger callbacks respond to the player again.
void RacePoint::ReOpenPoint() { RaceAccept = false; }

// Two clocks run here: AcceptTimer holds the progress made by standing still, AccepTimerChecker
// the frame time spent while there is progress. Preparation starts once the first passes 2.
void RacePoint::AcceptanceSlider(float dt) {
    GameUiController* ui = GameUiController::instance.get();
    if (AcceptTimer > 0) {
        if (ui && ui->RaceAcceptSlider) {
            Show(&ui->RaceAcceptSlider->gameObject(), true);
            ui->RaceAcceptSlider->SetValue(AcceptTimer);
        }
        AccepTimerChecker += dt;
        // Drops an attempt that wavers too long. Standing 1 s, rolling 0.8 s and standing 1.3 s
        // leaves the progress at 1.5 but the checker at 3.1, so both start over.
        if (AccepTimerChecker > 3 && FinishRace && !RaceAccept) {
            AcceptTimer = 0;
            if (ui && ui->RaceAcceptSlider) Show(&ui->RaceAcceptSlider->gameObject(), false);
            AccepTimerChecker = 0;
        }
    }
    if (AcceptTimer > 2) {
        // Once: a car that starts on the point stays in its volume, and would be prepared again
        // every frame, held on the spot.
        AcceptTimer = 0;
        AccepTimerChecker = 0;
        PrepareToRace();
    }
}

// The marker, flash, acceptance and panel fades come before the early return because they are
// needed while no race is running. Only the countdown, the run phase and the arrow wait for
// StartCountDown.
void RacePoint::Update() {
    const float dt = engine::Time::deltaTime();
    if (RacePointTransform) {
        RacePointTransform->transform().Rotate(engine::Vec3(0.0f, -60.0f * dt, 0.0f));
        // Bobs 0.2 up and down about every 3.1 seconds. The local position is set outright, so the
        // marker does not drift and any other local offset is overwritten.
        RacePointTransform->transform().SetLocalPosition(engine::Vec3(0.0f, 0.2f * std::sin(2.0f * engine::Time::time()), 0.0f));
    }
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->FlashEffect && (RadarUsed || UseFlashFx)) {
        float& a = ui->FlashEffect->alpha;
        // Closes a share of the remaining distance to 0: at 60 frames a second a tenth per frame.
        // The clamp keeps a frame longer than a sixth of a second from overshooting below 0.
        a += (0.0f - a) * std::clamp(6.0f * dt, 0.0f, 1.0f);
        // The easing only approaches 0, so the last 0.02 is cut off here to let UseFlashFx end.
        if (UseFlashFx && a <= 0.02f) {
            a = 0;
            UseFlashFx = false;
        }
    }
    AcceptanceSlider(dt);
    if (RaceAccept && ui) PanelFade(*ui, FinishRace, dt);
    if (!StartCountDown || FinishRace) return;
    // The countdown branch lasts until half a second below zero, so RunPhase does not begin at 0
    // itself.
    if (CountDown > -0.5f) CountdownStep(dt);
    else RunPhase(dt);
    AimArrow();
}

namespace racepoint {

void CameraState(const char* name, bool value) {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->GameCameraAnimator) ui->GameCameraAnimator->SetBool(name, value);
}

// The finished flag picks both the panel and its pace. From 0, the final panel takes 2 seconds to
// full alpha and a full overlay 4 seconds to empty; the ready panel takes a sixth of a second and
// its overlay 8.
void PanelFade(GameUiController& ui, bool finished, float dt) {
    engine::FadeGroup* panel = finished ? ui.FinalPanelAlpha.get() : ui.RaceReadyPanelAlpha.get();
    engine::Image* overlay = finished ? ui.ContinueCountdownSlider.get() : ui.ReadyCountdownSlider.get();
    if (panel) panel->alpha += (finished ? 0.5f : 6.0f) * dt;
    if (!overlay) return;
    overlay->fillAmount = std::max(0.0f, overlay->fillAmount - (finished ? 0.25f : 0.125f) * dt);
    // The max above stops at exactly 0, which makes this equality test reliable. An emptied
    // overlay must no longer catch touches meant for what lies beneath it.
    if (overlay->fillAmount == 0) overlay->raycastTarget = false;
}

// Alpha alone would leave invisible controls still taking touches, so all three settings change
// together.
void CarControlsUsable(GameUiController& ui, bool usable) {
    engine::FadeGroup* controls = ui.ControllerPanelCanvasGrup.get();
    if (!controls) return;
    controls->alpha = usable ? 1.0f : 0.0f;
    controls->interactable = usable;
    controls->blocksTouches = usable;
}

} // namespace racepoint
