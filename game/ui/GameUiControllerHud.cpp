// The hub's per-frame, physics-step and after-frame work: the HUD and the car's nitro request.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorldOrigin.h"
#include "engine/platform/Input.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/DriveControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"

#include <algorithm>

namespace {

// Drives the HUD once a frame from the car's state: Update handles keys, advances the glitch, the
// busted fade and the maps, and turns boost presses into NitroButon calls. FixedUpdate hands
// nitrovalue to the vehicle, and LateUpdate holds the garage handbrake and fades the loading
// overlay. The car is reached through CarAssistant::instance and may be absent, so users of this
// helper test for null. Several effects run off plain fields that serve as timers or counters, so
// setting such a field is what starts the effect.
engine::VehicleController* Vehicle() {
    CarAssistant* assistant = CarAssistant::instance.get();
    return assistant ? assistant->VehicleControl.get() : nullptr;
}

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// A glitch burst is this many frames long.
constexpr int kGlitchFrames = 8;

} // namespace

void GameUiController::Update() {
    const float dt = engine::Time::deltaTime();
    // This comes before the Tab check, so a phone opened with Tab counts as open for the dialogue
    // timers from the next frame on.
    DialogueFrame(dt);
    if (engine::Input::GetKeyDown(engine::Key::Tab) && PhonePanel) {
        if (PhonePanel->ActiveSelf()) PhoneCloseButton();
        else PhoneOpenButton();
    }
    ScreenGlitch(dt);
    if (PoliceBusted) BustedFade(dt);
    MiniMap(dt);
    if (engine::VehicleController* car = Vehicle(); car && NosCapacity) NosCapacity->SetValue(car->nitro);
    if (engine::Input::GetKeyDown(engine::Key::T) && HelicopterPlayer) HelicopterToggle();
    // Read once a frame, where a press cannot fall between two physics steps or be seen twice.
    const engine::DriverControls controls = engine::DriveControls::Read();
    if (controls.boostPressed) NitroButon(1);
    else if (controls.boostReleased) NitroButon(0);
}

void GameUiController::ScreenGlitch(float dt) {
    // While ScreenErrorCount is below 8 two states alternate: wait out the timer, then show a new
    // random picture and draw a new wait. The seven waits between eight pictures add up to about
    // 0.28 to 0.56 seconds, plus frame rounding. At 8 the effect is held at alpha 0 until the
    // count is lowered again.
    if (ScreenErrorTimer > 0 && ScreenErrorCount < kGlitchFrames) {
        ScreenErrorTimer -= dt;
    } else if (ScreenErrorTimer <= 0 && ScreenErrorCount < kGlitchFrames) {
        ScreenErrorTimer = engine::Random::Range(0.04f, 0.08f);
        ScreenErrorCount += 1;
        if (ScreenErrorEffect) ScreenErrorEffect->alpha = engine::Random::Range(0.01f, 1.0f);
        for (auto& image : ScreenErrorImage) {
            if (!image || ScreenErrorSprite.empty()) continue;
            image->sprite = ScreenErrorSprite[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ScreenErrorSprite.size())))];
        }
    } else if (ScreenErrorCount >= kGlitchFrames && ScreenErrorEffect) {
        ScreenErrorEffect->alpha = 0;
    }
}

void GameUiController::BustedFade(float dt) {
    // Starting from 0 the panel is opaque after 2 seconds; a full slider is empty after 4.
    if (FinalPanelAlpha) FinalPanelAlpha->alpha = std::min(1.0f, FinalPanelAlpha->alpha + 0.5f * dt);
    if (!ContinueCountdownSlider) return;
    ContinueCountdownSlider->fillAmount = std::max(0.0f, ContinueCountdownSlider->fillAmount - 0.25f * dt);
    // The exact comparison works because max has already clamped the amount to 0. From then on the
    // image takes no more clicks.
    if (ContinueCountdownSlider->fillAmount == 0) ContinueCountdownSlider->raycastTarget = false;
}

void GameUiController::MiniMap(float dt) {
    if (!PlayerCar) return;
    const engine::Transform& car = PlayerCar->transform();
    // The maps are drawn in city coordinates, which a re-centred scene no longer shares.
    const engine::Vec3 p = engine::WorldOrigin::ToCity(car.Position());
    const float heading = car.EulerAngles().y;
    engine::VehicleController* vehicle = Vehicle();
    const float speed = vehicle ? vehicle->Speed() : 0.0f; // km/h
    if (MiniMapRotationObject) {
        engine::Transform& t = MiniMapRotationObject->transform();
        t.SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, heading));
        // The map shrinks with speed: scale 0.8 at rest, 0.6 at 160 km/h. The blend factor is
        // clamped for slow frames: at 0.2 seconds, 8 * dt would be 1.6 and overshoot the target.
        const float s = 0.8f - speed / 800.0f;
        t.SetLocalScale(engine::Lerp(t.LocalScale(), engine::Vec3(s, s, 1.0f), std::clamp(8.0f * dt, 0.0f, 1.0f)));
    }
    // The map moves under the car: with the car at city x 100, z 50 it is shifted to (-100, -50),
    // so the car's place on it stays put on the screen.
    if (MiniMapPositionObject) MiniMapPositionObject->SetAnchoredPosition(engine::Vec2(-p.x, -p.z));
    if (BigMapPlayerIcon) {
        BigMapPlayerIcon->transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, -heading));
        BigMapPlayerIcon->SetAnchoredPosition(MapPosition(p));
    }
}

void GameUiController::HelicopterToggle() {
    engine::GameObject* car = PlayerCar.get();
    HelicopterPlayerActive = !HelicopterPlayerActive;
    const bool flying = HelicopterPlayerActive;
    if (flying && car && HelicopterPlayer) { // it takes off from where the car stands
        const engine::Transform& at = car->transform();
        // Only the yaw is taken over, so a car standing on a slope does not tilt the helicopter.
        HelicopterPlayer->transform().SetPositionAndRotation(at.Position() + engine::Vec3(0.0f, 4.0f, 0.0f),
                                                             engine::EulerToQuat(engine::Vec3(0.0f, at.EulerAngles().y, 0.0f)));
    }
    Show(HelicopterPlayer.get(), flying);
    Show(HelicopterCamera.get(), flying);
    Show(UI_HelicopterController.get(), flying);
    Show(ControllerPanel.get(), !flying);
    Show(car, !flying);
    Show(GameCamera.get(), !flying);
    if (!car) return;
    if (flying) {
        // The hidden car rides at the helicopter's origin, so MiniMap, which reads PlayerCar's
        // position, goes on following the player in flight.
        car->transform().SetParent(&HelicopterPlayer->transform(), false);
        car->transform().SetLocalPosition(engine::Vec3(0.0f));
        car->transform().SetLocalEulerAngles(engine::Vec3(0.0f));
    } else {
        // The car has to leave the helicopter before it is placed, or it would stay attached to
        // it.
        car->transform().SetParent(nullptr);
        SpawnAtRandomPoint();
    }
}

void GameUiController::FixedUpdate() {
    if (engine::VehicleController* car = Vehicle(); car && car->nitro > 5) car->boostInput = nitrovalue;
    // The world rotation is set, not the local one, so an icon keeps its orientation even if its
    // parent turns.
    for (auto& icon : MiniMapRacePoints)
        if (icon) icon->transform().SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void GameUiController::LateUpdate() {
    engine::VehicleController* car = Vehicle();
    if (IsPlayerInGarage && car) car->handbrakeInput = 1.0f;
    engine::FadeGroup* overlay = (IsPlayerInGarage ? GarageLoading : GameLoading).get();
    // The value may start above 1 to hold the overlay opaque first: from 3 it stays full for one
    // second, then fades in half a second. The last step can end below 0, which the clamp turns
    // into a final alpha of 0.
    if (GameLoadingAlphaValue > 0) {
        GameLoadingAlphaValue -= 2.0f * engine::Time::deltaTime();
        if (overlay) overlay->alpha = std::clamp(GameLoadingAlphaValue, 0.0f, 1.0f);
    }
}
