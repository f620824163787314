/*
 * Turns the car's contacts into combos, coins, penalties and respawns, and keeps the matching
 * on-screen texts and effects in step. The contact handlers mostly set timers and counts, and
 * Update runs the timers down and derives text size and fading from them. A near miss passes
 * through three methods: OnTriggerEnter opens the window, ComboControl runs it down, and
 * OnTriggerExit pays out through ComboComplete. Respawns made here end in SpawnPlayer, which
 * raises ReSpawn so that Update fades the flash. The UI, traffic, police and sidewalk controllers
 * are looked up through their instances and tested first, so a scene without one skips just that
 * part.
 */
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/VehicleController.h"
#include "game/profile/CoinsAndXp.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/TrafficControl.h"
#include "game/world/PoliceCarControl.h"

#include <algorithm>
#include <string>

using engine::PlayerPrefs;

engine::Ref<GameControl> GameControl::instance;

namespace {

// Acts only on a change of state, so the per-frame callers do not call SetActive again on an
// object that is already right. A null object is ignored.
void Show(engine::GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void Play(const std::shared_ptr<engine::AudioClip>& clip) {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->GameMainAudioSources && clip) ui->GameMainAudioSources->PlayOneShot(clip);
}


// Null while there is no CarAssistant or it has no vehicle; callers must test the result.
engine::VehicleController* Vehicle() {
    CarAssistant* assistant = CarAssistant::instance.get();
    return assistant ? assistant->VehicleControl.get() : nullptr;
}

float AssistantSpeed() { return CarAssistant::instance ? CarAssistant::instance->Speed : 0.0f; }

} // namespace

void GameControl::Awake() { engine::RegisterSingleInstance(instance, this); }

void GameControl::Start() {
    if (!PlayerSpawnPosList.empty()) {
        // The upper bound has to be exclusive here, since the result indexes the list directly:
        // three points give 0, 1 or 2.
        auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(PlayerSpawnPosList.size())));
        if (PlayerSpawnPosList[r]) SpawnPlayer(PlayerSpawnPosList[r]->transform());
    }
    engine::GameObject* rot = engine::GameObject::Create("GarageRotObject");
    // Sits at the car's own origin as its child, so once GarageMarker has aimed it at the garage,
    // its local yaw is the bearing relative to the car's nose.
    rot->transform().SetParent(&transform(), false);
    rot->transform().SetLocalPosition(engine::Vec3(0.0f));
    GarageRotObject = rot;
}

void GameControl::SpawnPlayer(engine::Transform& PlayerSpawnPos) {
    if (GameUiController* ui = GameUiController::instance.get(); ui && ui->FlashEffect) ui->FlashEffect->alpha = 1;
    auto* body = GetComponent<engine::RigidBody>();
    // The body is kinematic just for the jump, so that physics does not drive it while position
    // and angles are being set.
    if (body) body->SetIsKinematic(true);
    transform().SetPosition(PlayerSpawnPos.Position() + engine::Vec3(0.0f, 0.74f, 0.0f));
    transform().SetEulerAngles(PlayerSpawnPos.EulerAngles());
    if (body) body->SetIsKinematic(false);
    // A car arriving at speed keeps nothing of it: its wheels' spin would drive it off the spot.
    if (auto* car = GetComponent<engine::VehicleController>()) car->Settle();
    // Without this flag Update would leave the flash at full alpha.
    ReSpawn = true;
}

void GameControl::Update() {
    const float dt = engine::Time::deltaTime();
    GameUiController* ui = GameUiController::instance.get();
    engine::VehicleController* car = Vehicle();
    const float nitro = car ? car->nitro : 0.0f;
    Show(ElectricEffect.get(), ui && ui->nitrovalue > 0 && nitro > 20);
    const float speed = AssistantSpeed();
    // Exactly 200 matches neither branch and leaves the effect as it was.
    if (speed > 200) Show(FlyEffect.get(), true);
    else if (speed < 200) Show(FlyEffect.get(), false);

    PoliceCarControl* police = PoliceCarControl::instance.get();
    if (engine::Input::GetKey(engine::Key::Y) && police) {
        police->PoliceActivating(true);
        Show(RacePointParent.get(), false);
        if (ui) Play(ui->PoliceActivateSound);
    }

    ComboControl();

    if (ReSpawn && ui && ui->FlashEffect) {
        float& alpha = ui->FlashEffect->alpha;
        // Closes a share of the remaining gap each frame: at dt 0.02 the share is 0.04, so alpha
        // goes 1, 0.96, 0.92 and so on. The clamp stops a frame longer than half a second from
        // overshooting below zero. Such a curve never quite reaches zero, hence the cut-off at
        // 0.02, which comes about two seconds after the spawn.
        alpha += (0.0f - alpha) * std::clamp(2.0f * dt, 0.0f, 1.0f);
        if (alpha <= 0.02f) {
            alpha = 0;
            ReSpawn = false;
        }
    }

    LastMissionTimer += dt;
    LastPoliceTimer += dt;
    CoinPopup(dt);
    GarageMarker();
}

// Counts the window down and, once it has run out, resets the chain. LastCrashTimer advances
// before the early return because it must keep running while no combo is open; OnTriggerEnter
// needs it above 1 to open one.
void GameControl::ComboControl() {
    const float dt = engine::Time::deltaTime();
    LastCrashTimer += dt;
    GameUiController* ui = GameUiController::instance.get();
    if (ComboTimer <= 0) {
        ComboCount = 0;
        ComboActive = false;
        if (ui) Show(ui->ComboTextParent.get(), false);
        return;
    }
    ComboTimer -= dt;
    if (!ui) return;
    // A fresh window of 2 seconds gives scale 1.0, shrinking toward 0.75. The alpha below stays at
    // 1 or more until 0.125 seconds are left, so the text fades only at the very end.
    if (ui->ComboTextParent) ui->ComboTextParent->transform().SetLocalScale(engine::Vec3(ComboTimer * 0.125f + 0.75f));
    if (ui->ComboAlpha) ui->ComboAlpha->alpha = ComboTimer * 8.0f;
}

// The count is raised here but reset only in ComboControl, so near misses that keep reopening the
// window in time build one chain: 1x, 2x, 3x. The reward per near miss stays the same however long
// the chain is.
void GameControl::ComboComplete() {
    if (engine::VehicleController* car = Vehicle()) car->nitro = car->nitro < 100 ? car->nitro + 22.0f : 100.0f;
    ComboCount += 1;
    TotalPassedCar += 1;
    PopupGoldTimer = 1;
    PopupEarnedCoinCount = 100;
    AddToTotalCoin(PopupEarnedCoinCount);
    AddToXp(100.0f);
    GameUiController* ui = GameUiController::instance.get();
    if (!ui) return;
    if (ui->ComboText) ui->ComboText->text = std::to_string(ComboCount) + "x";
    Show(ui->ComboTextParent.get(), true);
    ui->RefreshCoinAndLevel();
    Play(ui->PassNearSound);
}

// Display only: whoever sets the counts has already booked the coins. Both counts are cleared when
// the timer runs out, not before, so a gain and a loss can be set together.
void GameControl::CoinPopup(float dt) {
    GameUiController* ui = GameUiController::instance.get();
    if (PopupGoldTimer <= 0) {
        if (ui) Show(ui->PopupCoinTextParent.get(), false);
        PopupEarnedCoinCount = 0;
        PopupLoseCoinCount = 0;
        return;
    }
    PopupGoldTimer -= dt;
    if (!ui) return;
    engine::Label* gain = ui->PopupCoinText.get();
    engine::Label* loss = ui->PopupLoseCoinText.get();
    // A loss outranks a gain while both are set. The number carries its own minus sign, whereas a
    // gain needs the plus added.
    if (PopupLoseCoinCount < 0) {
        if (gain) gain->text = "";
        if (loss) loss->text = std::to_string(PopupLoseCoinCount);
    } else if (PopupEarnedCoinCount >= 1) {
        if (gain) gain->text = std::string("+").append(std::to_string(PopupEarnedCoinCount));
        if (loss) loss->text = "";
    }
    Show(ui->PopupCoinTextParent.get(), true);
    // With the timer starting at 1, the scale runs from 1.1 down to 1.0, and the alpha drops below
    // 1 only in the last tenth of a second.
    if (gain && gain->transform().Parent()) gain->transform().Parent()->SetLocalScale(engine::Vec3(PopupGoldTimer / 10.0f + 1.0f));
    if (ui->PopupCoinAlpha) ui->PopupCoinAlpha->alpha = PopupGoldTimer * 10.0f;
}

void GameControl::GarageMarker() {
    if (!GaragePoint) return;
    const engine::Vec3 garage = GaragePoint->transform().Position();
    DistanceToGarage = glm::distance(transform().Position(), garage);
    if (DistanceToGarage > 240) {
        Show(MiniMapGarageObj.get(), true);
        if (!GarageRotObject || !MiniMapGarageObj) return;
        // The parent car's heading is already taken out of the local yaw. On level ground, a
        // garage 90 degrees to the right gives yaw 90 and a marker rotation of -90.
        GarageRotObject->transform().LookAt(garage);
        float yaw = GarageRotObject->transform().LocalEulerAngles().y;
        MiniMapGarageObj->transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, -yaw));
    } else {
        Show(MiniMapGarageObj.get(), false);
    }
}

void GameControl::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("CheckPoint")) {
        if (CurrentRacePoint) CurrentRacePoint->NextCheckpoint();
    } else if (o.CompareTag("ComboTrigger")) {
        // A slow pass, or one within a second of hitting a traffic car, opens no window. Entering
        // another zone refills the timer to 2 without touching ComboCount, which is what carries a
        // chain on. The text is hidden until ComboComplete shows the new count.
        if (AssistantSpeed() > 60 && LastCrashTimer > 1) {
            ComboTimer = 2;
            ComboActive = true;
            if (GameUiController* ui = GameUiController::instance.get()) Show(ui->ComboTextParent.get(), false);
        }
    } else if (o.CompareTag("Sea")) {
        FellIntoSea();
    } else if (o.CompareTag("Garage")) {
        GameUiController* ui = GameUiController::instance.get();
        if (!ui) return;
        ui->OpenGarage();
        // Guidance is closed only if it led to this garage; a route to another target stays open.
        if (ui->TempNavigationTarget && ui->TempNavigationTarget == GaragePoint && NavigationDebugger::instance)
            NavigationDebugger::instance->NavigationClose();
    } else if (o.CompareTag("Sidewalk")) {
        if (PedestrianSidewalkControl* sidewalks = PedestrianSidewalkControl::instance.get()) sidewalks->SidewalkSet(o.transform());
    }
}

void GameControl::OnTriggerExit(engine::Collider& other) {
    // Leaving the zone is what earns the reward. Once ComboControl has seen the window run out, or
    // a crash has zeroed it, ComboActive is false and leaving pays nothing.
    if (other.gameObject().CompareTag("ComboTrigger") && ComboActive) ComboComplete();
}

// Tries places in order of preference: the race's last checkpoint, a random active traffic
// waypoint, the active sidewalk, then a random spawn point. Each success returns, so the car is
// placed once.
void GameControl::FellIntoSea() {
    if (CurrentRacePoint && CurrentRacePoint->RespawnsOnRoute()) {
        CurrentRacePoint->RespawnToCheckpoint();
        return;
    }
    // The empty list lets the one emptiness test below also cover a scene without TrafficControl.
    const std::vector<engine::Transform*> none;
    const std::vector<engine::Transform*>& waypoints = TrafficControl::instance ? TrafficControl::instance->ActiveWaypointList : none;
    if (!waypoints.empty()) {
        auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(waypoints.size())));
        SpawnPlayer(*waypoints[r]);
        return;
    }
    PedestrianSidewalkControl* sidewalks = PedestrianSidewalkControl::instance.get();
    if (engine::Transform* sidewalk = sidewalks && sidewalks->ActiveSidewalk ? &sidewalks->ActiveSidewalk->transform() : nullptr) {
        SpawnPlayer(*sidewalk);
        return;
    }
    // Neither traffic nor pedestrians know a place near the car: a spawn point is always dry land.
    if (!PlayerSpawnPosList.empty()) {
        auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(PlayerSpawnPosList.size())));
        if (PlayerSpawnPosList[r]) SpawnPlayer(PlayerSpawnPosList[r]->transform());
    }
}

void GameControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    if (collision.CompareTag("TrafficCar")) {
        // Zeroing the window makes the next ComboControl drop the chain, and zeroing
        // LastCrashTimer blocks a new one for a second.
        ComboTimer = 0;
        LastCrashTimer = 0;
        if (TrafficControl* traffic = TrafficControl::instance.get()) traffic->PushAway(*collision.gameObject);
    } else if (collision.CompareTag("Pedestrian")) {
        HitPedestrian(*collision.gameObject);
    }
}

void GameControl::HitPedestrian(engine::GameObject& pedestrian) {
    auto* control = pedestrian.GetComponentInParent<PedestrianControl>();
    engine::VehicleController* car = Vehicle();
    // At 6 or less, or with no vehicle to ask, the contact is a mere obstruction: the pedestrian
    // is told so and no coins are lost. OnCollisionExit withdraws that status.
    if (!car || car->Speed() <= 6) {
        if (control) control->AnyObstaclesStatusChange(true);
        return;
    }
    if (control) control->isDeathStatusChange(true);
    GameUiController* ui = GameUiController::instance.get();
    if (ui) Play(ui->KillSound);
    // One negative number serves as both the pop-up text and the amount booked, so adding it to
    // the total takes 100 coins away.
    PopupLoseCoinCount = -100;
    PopupGoldTimer = 1;
    AddToTotalCoin(PopupLoseCoinCount);
    if (ui) ui->RefreshCoinAndLevel();
}

void GameControl::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.CompareTag("Pedestrian")) return;
    if (auto* control = collision.gameObject->GetComponentInParent<PedestrianControl>()) control->AnyObstaclesStatusChange(false);
}
