#include "game/world/PoliceCarControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/localization/LocalizeManager.h"
#include "game/missions/GameControl.h"
#include "game/missions/HelicopterControl.h"
#include "game/profile/CoinsAndXp.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarAssistant.h"

#include <algorithm>
#include <cmath>

namespace Mathf = engine::Mathf;
using engine::Vec3;

engine::Ref<PoliceCarControl> PoliceCarControl::instance;

namespace {

constexpr float kEscapeReward = 1200;
constexpr float kStuckSpeed = 3;    // km/h
constexpr float kUnstuckSpeed = 10; // km/h
constexpr float kStuckTime = 3;     // seconds
// The siren yelps within the first distance of the aim point and wails again beyond the second:
// the gap between them keeps it from flapping at the edge. Metres.
constexpr float kYelpWithin = 15;
constexpr float kWailBeyond = 25;
constexpr float kDarkLens = 0.3f; // an unlit lens's share of its lit colour

void Show(engine::GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

float PlayerSpeed() {
    CarAssistant* assistant = CarAssistant::instance.get();
    return assistant ? assistant->Speed : 0.0f;
}

void SetPlayerFinalDrive(float ratio) {
    CarAssistant* assistant = CarAssistant::instance.get();
    if (assistant && assistant->VehicleControl) assistant->VehicleControl->finalDriveRatio = ratio;
}

void Tint(engine::GameObject* o, const engine::Vec4& colour) {
    if (auto* image = o ? o->GetComponent<engine::Image>() : nullptr) image->color = colour;
}

} // namespace

void PoliceCarControl::Awake() {
    engine::RegisterSingleInstance(instance, this);
    gameObject().SetActive(false);
}

void PoliceCarControl::Start() {
    if (started_) return;
    started_ = true;
    if (!RB) RB = GetComponent<engine::RigidBody>();
    if (!Car) Car = GetComponent<engine::VehicleController>();
    engine::GameObject* follow = engine::GameObject::Create(gameObject().Name() + " FollowObj");
    FollowObj = follow;
    engine::GameObject* point = engine::GameObject::Create("FollowPoint");
    point->transform().SetParent(&follow->transform(), false);
    FollowPoint = point;
    if (!LookAtObject) {
        engine::GameObject* look = engine::GameObject::Create("LookAtObject");
        look->transform().SetParent(&transform(), false);
        LookAtObject = look;
    }
    for (Look& look : Looks)
        for (Lamp& lamp : look.LightBar)
            if (lamp.Lens && lamp.Lens->SharedMaterial()) {
                lamp.Lit = lamp.Lens->SharedMaterial();
                lamp.Dark = std::make_shared<engine::Material>(*lamp.Lit);
                const engine::Vec4 colour = lamp.Lit->Color();
                lamp.Dark->SetColor(engine::Vec4(engine::Vec3(colour) * kDarkLens, colour.a));
                lamp.Dark->SetColor("_EmissionColor", engine::Vec4(0, 0, 0, 1));
            }
}

void PoliceCarControl::Wear(size_t look) {
    WornLook = look;
    litLamp_ = -1;
    for (size_t i = 0; i < Looks.size(); ++i) Show(Looks[i].Body.get(), i == look);
    if (Car)
        for (auto& mount : Car->wheelMounts)
            if (mount) mount->transform().SetLocalScale(Looks[look].WheelScale);
}

bool PoliceCarControl::Active() const { return gameObject().ActiveSelf(); }

void PoliceCarControl::PoliceActivating(bool Status) {
    const bool fresh = Status && !Active();
    if (!Active()) TargetHealth = 0;
    gameObject().SetActive(Status);
    if (Status) Start(); // the follow objects exist from the first pursuit on
    // Each pursuit sends the next of the catalogue's police cars.
    if (fresh && !Looks.empty()) Wear(pursuits_++ % Looks.size());
    LastContactTimer = 0;
    EscapeTrashold = 200;
    GameUiController* ui = GameUiController::instance.get();
    if (ui) {
        minimapMarker_ = ui->MiniMapPositionObject ? ui->MiniMapPositionObject->gameObject().GetComponent<engine::Image>() : nullptr;
        minimapIcon_ = ui->MinimapPoliceIcon ? ui->MinimapPoliceIcon->GetComponent<engine::RectTransform>() : nullptr;
        Show(ui->MinimapPoliceIcon.get(), Status);
        if (ui->PoliceLight) Show(&ui->PoliceLight->gameObject(), Status);
        if (ui->PoliceSlider) {
            Show(&ui->PoliceSlider->gameObject(), Status);
            ui->PoliceSlider->SetValue(0);
        }
    }
    if (GameControl* control = GameControl::instance.get()) control->OnRace = Status;
    if (Status) {
        CanEscape = false;
        SideOffsetChange();
        // The first step measures from the aim point: left where it was made or where the last
        // pursuit ended, it would put the car down or raise the pressure for nothing.
        if (Target) FollowTarget();
        InvokeRepeating("SideOffsetChange", SideOffsetTimer, SideOffsetTimer);
        ShowWarning("COPCHASE", false);
        if (NavigationDebugger* route = NavigationDebugger::instance.get()) route->NavigationClose();
    } else {
        CancelInvoke("SideOffsetChange");
    }
    if (minimapMarker_) minimapMarker_->color = engine::Vec4(1.0f);
    EscapeTimer = 0;
}

void PoliceCarControl::ShowWarning(const char* wordId, bool green) {
    GameUiController* ui = GameUiController::instance.get();
    if (!ui) return;
    const engine::Vec4 colour = green ? ui->PoliceGreen : ui->PoliceRed;
    Show(ui->PoliceWarning.get(), true);
    if (ui->PoliceWarningText) ui->PoliceWarningText->text = Vantrel::LocalizeManager::Instance().Convert(wordId);
    Tint(ui->PoliceWarning.get(), colour);
    Tint(ui->PoliceWarningIcon.get(), colour);
    Invoke("ClosePoliceWarning", 4);
}

void PoliceCarControl::ClosePoliceWarning() {
    if (GameUiController* ui = GameUiController::instance.get()) Show(ui->PoliceWarning.get(), false);
}

void PoliceCarControl::SideOffsetChange() { SideOffset = SideOffset > 0 ? -3.0f : 3.0f; }

void PoliceCarControl::BackOrjColor() {
    if (ColorEffectPolice) ColorEffectPolice->saturation = 1;
}

void PoliceCarControl::Update() {
    EscapeTimer += engine::Time::deltaTime();
    if (EscapeTimer > 30) CanEscape = true;
}

void PoliceCarControl::FixedUpdate() {
    if (!Target || !FollowPoint) return;
    const float t = engine::Time::time();
    const float flash = 1 - std::abs(std::fmod(2 * t, 2.0f) - 1); // 0 to 1 and back, once a second
    // The light bar flashes on by the busted player; nothing else of the chase runs then.
    FlashLightBar(flash >= 0.5f);
    if (BustedPlayer) return;
    const float step = engine::Time::fixedDeltaTime();
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();

    // The picture loses its colour as the pressure rises.
    if (ColorEffectPolice) {
        float& s = ColorEffectPolice->saturation;
        s += Mathf::Clamp01(2 * step) * (std::clamp(1.08f - TargetHealth / 666, 0.0f, 2.0f) - s);
    }
    DistanceToPlayer = glm::distance(transform().Position(), FollowPoint->transform().Position());
    CarMove();
    SirenFollow();

    if (engine::Image* marker = minimapMarker_.get()) {
        const float blink = std::sin(4 * t);
        marker->color = engine::Vec4(1, blink, blink, 1);
    }
    if (engine::RectTransform* icon = minimapIcon_.get()) {
        icon->transform().SetLocalEulerAngles(Vec3(0, 0, -yaw_));
        // The minimap speaks in city coordinates, whatever the re-centring did to the scene.
        const Vec3 city = engine::WorldOrigin::ToCity(transform().Position());
        icon->SetAnchoredPosition({city.x, city.z});
    }
    if (ui) {
        if (ui->PoliceLight) ui->PoliceLight->alpha = flash;
        if (ui->PoliceSlider) {
            const float v = ui->PoliceSlider->Value();
            ui->PoliceSlider->SetValue(v + (TargetHealth - v) * Mathf::Clamp01(4 * step));
        }
    }
    SetPlayerFinalDrive(4 - TargetHealth / 500);
    LastContactTimer += step;

    engine::GameObject* helicopter = control ? control->Helicopter.get() : nullptr;
    if (!CanEscape) {
        if (TargetHealth > 200) Show(helicopter, true);
    } else {
        if (TargetHealth > 700) Show(helicopter, true);
        if (DistanceToPlayer > 12 && LastContactTimer > 10) {
            TargetHealth -= 80 * step;
            if (TargetHealth <= 0) {
                Escape();
                return;
            }
        }
    }
    if (PlayerSpeed() < 20 && DistanceToPlayer < 10) TargetHealth += 80 * step;
    if (TargetHealth > 1000) Busted();
}

// The red lamp lit with the HUD's police light at its brightest, the blue one in between.
void PoliceCarControl::FlashLightBar(bool redLit) {
    if (Looks.empty() || litLamp_ == (redLit ? 0 : 1)) return;
    litLamp_ = redLit ? 0 : 1;
    const auto& lightBar = Looks[WornLook].LightBar;
    for (size_t i = 0; i < lightBar.size(); ++i) {
        const Lamp& lamp = lightBar[i];
        const bool lit = (i == 0) == redLit;
        if (lamp.Glow) lamp.Glow->SetEnabled(lit);
        if (lamp.Lens && lamp.Dark) lamp.Lens->SetSharedMaterial(lit ? lamp.Lit : lamp.Dark);
    }
}

void PoliceCarControl::SirenFollow() {
    if (!Siren) return;
    const bool yelping = Siren->Clip() == SirenYelp;
    const auto& wanted = DistanceToPlayer < (yelping ? kWailBeyond : kYelpWithin) ? SirenYelp : SirenWail;
    if (!wanted || Siren->Clip() == wanted) return;
    Siren->SetClip(wanted);
    Siren->Play();
}

void PoliceCarControl::FollowTarget() {
    FollowObj->transform().SetPositionAndRotation(Target->transform().Position(), Target->transform().Rotation());
    FollowPoint->transform().SetLocalPosition(Vec3(SideOffset, 0, 4));
}

void PoliceCarControl::CarMove() {
    FollowTarget();
    const Vec3 aim = FollowPoint->transform().Position();
    LookAtObject->transform().LookAt(Vec3(aim.x, transform().Position().y, aim.z));

    const float p = PlayerSpeed();
    float stiffness;
    if (CanEscape && TargetHealth > EscapeTrashold) {
        stiffness = DistanceToPlayer * (p / 200 + 0.2f) / (4 * LastContactTimer + 1);
        EscapeTrashold = 0;
    } else {
        stiffness = DistanceToPlayer * (p / 80 + 0.2f);
        if (DistanceToPlayer > 60) Teleport();
    }
    if (Car) {
        for (auto& wheel : Car->wheels)
            if (wheel) wheel->forwardFriction.stiffness = stiffness;
        // Full throttle, never a brake; the steering follows the look-at's yaw.
        Car->gasInput = 1;
        Car->brakeInput = 0;
        Car->handbrakeInput = 0;
        const float yaw = Mathf::SignedAngle(LookAtObject->transform().LocalEulerAngles().y);
        const float lock = Car->SteerLock();
        Car->steerInput = lock > 0 ? std::clamp(yaw / lock, -1.0f, 1.0f) : 0.0f;
    }
    if (RB) PoliceCarSpeed = glm::length(RB->Velocity()) * 3.6f;
    // A car rocking against a kerb lurches above a crawl now and then: only getting under way, or
    // reaching the aim point, frees it.
    if (DistanceToPlayer < 10 || PoliceCarSpeed >= kUnstuckSpeed) StuckTimer = 0;
    else if (PoliceCarSpeed < kStuckSpeed) StuckTimer += engine::Time::fixedDeltaTime();
    // Run past a stopped player and crawling with the aim point behind it, it cannot turn back
    // without reversing: no use waiting.
    const bool aimBehind = glm::dot(transform().Forward(), aim - transform().Position()) < 0;
    if (StuckTimer > kStuckTime || (StuckTimer > 0 && aimBehind)) Teleport();

    // Upright guard: a police car on its side or nose stands up again.
    Vec3 euler = transform().EulerAngles();
    bool tipped = false;
    if (euler.x > 30 && euler.x < 330) euler.x = 0, tipped = true;
    if (euler.z > 20 && euler.z < 340) euler.z = 0, tipped = true;
    if (tipped) transform().SetEulerAngles(euler);
    yaw_ = euler.y;
}

void PoliceCarControl::Teleport() {
    StuckTimer = 0;
    if (RB) RB->SetIsKinematic(true);
    // 10 m behind the player, facing as it does, under its own parent all along: passing the
    // car's tree through the player's would notify every part of it twice.
    const engine::Transform& player = Target->transform();
    transform().SetPositionAndRotation(player.TransformPoint(Vec3(0, 0, -10)), player.Rotation());
    if (RB) RB->SetIsKinematic(false);
}

void PoliceCarControl::OnCollisionEnter(const engine::Collision& collision) {
    // A busted player is pressed no more: a last bump neither counts nor flashes the picture.
    if (BustedPlayer || !collision.CompareTag("Player")) return;
    TargetHealth += 40 - PoliceCarSpeed / 3.6f;
    LastContactTimer = 0;
    GameUiController* ui = GameUiController::instance.get();
    if (Siren && ui && ui->PoliceHornSound) Siren->PlayOneShot(ui->PoliceHornSound);
    if (ColorEffectPolice) {
        ColorEffectPolice->saturation = 0;
        Invoke("BackOrjColor", 0.6f);
    }
    if (ui) {
        ui->ScreenErrorTimer = 0;
        ui->ScreenErrorCount = 0;
    }
}

void PoliceCarControl::Escape() {
    engine::Log::Info("ESCAPED !!!");
    PoliceActivating(false);
    GameControl* control = GameControl::instance.get();
    GameUiController* ui = GameUiController::instance.get();
    if (control) Show(control->RacePointParent.get(), true);
    if (ui && ui->GameMainAudioSources && ui->PoliceActivateSound) ui->GameMainAudioSources->PlayOneShot(ui->PoliceActivateSound);
    AddToTotalCoin(static_cast<int>(kEscapeReward));
    AddToXp(kEscapeReward);
    if (ui) ui->RefreshCoinAndLevel();
    if (control) {
        control->PopupGoldTimer = 1;
        control->PopupEarnedCoinCount = static_cast<int>(kEscapeReward);
        control->LastPoliceTimer = 0;
        Show(control->HelicopterTargetImage.get(), false);
        // The helicopter flies off and hides itself.
        if (auto* helicopter = control->Helicopter ? control->Helicopter->GetComponent<HelicopterControl>() : nullptr)
            helicopter->HelicopterDeactivate = true;
    }
    SetPlayerFinalDrive(4);
    ShowWarning("ESCAPED", true);
}
