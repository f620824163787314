// The seven stored settings and the drift-mode toggle. Each handler stores its value, tints its
// buttons, applies the setting and plays the click; start-up runs them again to re-apply.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/DriveControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/GarageController.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"

using engine::PlayerPrefs;
namespace Keys = ProfileKeys;

namespace {

// Applies the player's choices to the audio system, the car, the renderer and the camera, and
// keeps them in PlayerPrefs. Handlers go through StoreSetting, which takes the stored value and
// the highlighted button separately because the two differ for some settings. In each on/off pair
// 0 means on, so a profile with nothing stored starts with the feature on. Targets such as the
// audio system, the window or the car may be absent; the choice is then stored and tinted all the
// same.
void SetVolume(float volume) {
    if (engine::Audio* audio = engine::Audio::Current()) audio->SetVolume(volume);
}

void SetSensitivity(float sensitivity) {
    CarAssistant* assistant = CarAssistant::instance.get();
    // The value goes to the vehicle present at this moment. A car that arrives later needs the
    // handler to run again.
    if (assistant && assistant->VehicleControl) assistant->VehicleControl->steeringSensitivity = sensitivity;
}

// What each quality level changes besides the screen.
struct QualityPreset {
    bool bloom;
    bool reflection;
    float glossiness;
    float lodBias;
};
// Indexed by quality level: low, medium, high. Medium adds bloom to low; high adds the reflection
// and full glossiness, and the detail bias grows by 0.2 per level.
constexpr QualityPreset kQuality[] = {{false, false, 0.24f, 1.9f}, {true, false, 0.24f, 2.1f}, {true, true, 1.0f, 2.3f}};

} // namespace

void GameUiController::TintButtons(std::vector<engine::Ref<engine::Image>>& buttons, int active) {
    // Empty slots are skipped but still count as positions. An active index outside the list
    // leaves the whole row in the inactive colour.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->color = static_cast<int>(i) == active ? ActiveSettingColor : DeactiveSettingColor;
}

void GameUiController::StoreSetting(const char* key, int value, std::vector<engine::Ref<engine::Image>>& buttons, int active) {
    // The value goes to the store, while active is just a position in the row: low sensitivity
    // stores 1 but lights button 0.
    PlayerPrefs::SetInt(key, value);
    TintButtons(buttons, active);
}

// The level must be 0, 1 or 2, as it indexes kQuality directly; the three handlers below pass
// exactly these.
void GameUiController::Quality(int level) {
    StoreSetting(Keys::Quality, level, QualityButtons, level);
    engine::Engine& engine = gameObject().engine();
    if (auto* window = engine.GetSystem<engine::Window>())
        GarageController::ApplyQualityScreen(*window, level, TargetResulation, NewHeight);
    ClickSound();
    const QualityPreset& preset = kQuality[level];
    for (auto& glow : GlowEffect)
        if (glow) glow->SetEnabled(preset.bloom);
    if (ReflectionObject) ReflectionObject->SetActive(preset.reflection);
    for (auto& material : GroundMaterialSpecularSettings)
        if (material) material->SetFloat("_Glossiness", preset.glossiness);
    if (auto* renderer = engine.GetSystem<engine::Renderer>()) renderer->Settings().lodBias = preset.lodBias;
}

void GameUiController::LowQuality() { Quality(0); }
void GameUiController::MediumQuality() { Quality(1); }
void GameUiController::HighQuality() { Quality(2); }

// The stored order is buttons, wheel, tilt; the package's own order differs, so each maps by meaning.
void GameUiController::ButtonsControl() {
    StoreSetting(Keys::Control, 0, ControlButtons, 0);
    engine::DriveControls::SetScheme(engine::TouchScheme::Buttons);
    ClickSound();
}

void GameUiController::WheelControl() {
    StoreSetting(Keys::Control, 1, ControlButtons, 1);
    engine::DriveControls::SetScheme(engine::TouchScheme::SteeringWheel);
    ClickSound();
}

void GameUiController::GyroControl() {
    StoreSetting(Keys::Control, 2, ControlButtons, 2);
    engine::DriveControls::SetScheme(engine::TouchScheme::Tilt);
    ClickSound();
}

void GameUiController::MusicOn() {
    StoreSetting(Keys::Music, 0, MusicButtons, 0);
    for (auto& source : MusicSources)
        if (source) source->SetMute(false);
    ClickSound();
}

void GameUiController::MusicOff() {
    StoreSetting(Keys::Music, 1, MusicButtons, 1);
    for (auto& source : MusicSources)
        if (source) source->SetMute(true);
    ClickSound();
}

void GameUiController::SoundsOn() {
    StoreSetting(Keys::Sounds, 0, SoundsButtons, 0);
    SetVolume(1);
    ClickSound();
}

void GameUiController::SoundsOff() {
    StoreSetting(Keys::Sounds, 1, SoundsButtons, 1);
    // The volume changes before the click is requested, so the click comes under the new setting.
    SetVolume(0);
    ClickSound();
}

void GameUiController::DosedGasOn() {
    // The value is stored before the broadcast, so a receiver that reads the setting in
    // CheckController finds the new one. The message is matched by its text, which must agree with
    // the receivers' method name.
    StoreSetting(Keys::DosedGas, 0, DosedGasButtons, 0);
    gameObject().BroadcastMessage("CheckController");
    ClickSound();
}

void GameUiController::DosedGasOff() {
    StoreSetting(Keys::DosedGas, 1, DosedGasButtons, 1);
    gameObject().BroadcastMessage("CheckController");
    ClickSound();
}

// For sensitivity the stored value is not the button: 0 (the default) is the middle one.
void GameUiController::SensitivityLow() {
    // The three handlers map stored value, button and steering sensitivity as follows: 1, 0 and 3
    // for low; 0, 1 and 7 for medium; 2, 2 and 15 for high.
    StoreSetting(Keys::Sensitivity, 1, SensitivityButtons, 0);
    SetSensitivity(3);
    ClickSound();
}

void GameUiController::SensitivityMedium() {
    StoreSetting(Keys::Sensitivity, 0, SensitivityButtons, 1);
    SetSensitivity(7);
    ClickSound();
}

void GameUiController::SensitivityHigh() {
    StoreSetting(Keys::Sensitivity, 2, SensitivityButtons, 2);
    SetSensitivity(15);
    ClickSound();
}

// The same for brightness: 0 is normal, the middle button and curve.
void GameUiController::Brightness(int stored, int curve) {
    // The curve number is also the button position. Light stores 1 but uses curve 0, normal stores
    // 0 and uses curve 1, and dark uses 2 for both. If the list has no such curve, the camera
    // keeps its present one while the choice is still stored.
    StoreSetting(Keys::Brightness, stored, BrightnessButtons, curve);
    if (GameCameraColor && curve < static_cast<int>(BrightnessCurve.size()))
        GameCameraColor->rgbCurve = BrightnessCurve[static_cast<size_t>(curve)];
    ClickSound();
}

void GameUiController::BrightnessLight() { Brightness(1, 0); }
void GameUiController::BrightnessNormal() { Brightness(0, 1); }
void GameUiController::BrightnessDark() { Brightness(2, 2); }

void GameUiController::DriftModeSwitch() {
    if (CarAssistant* assistant = CarAssistant::instance.get()) {
        // The flag lives on the CarAssistant and is not written to PlayerPrefs. The two button
        // objects swap, so exactly one of them matches the current mode.
        assistant->DriftMode = !assistant->DriftMode;
        if (DriftModeOnButton) DriftModeOnButton->SetActive(assistant->DriftMode);
        if (DriftModeOffButton) DriftModeOffButton->SetActive(!assistant->DriftMode);
    }
    ClickSound();
}
