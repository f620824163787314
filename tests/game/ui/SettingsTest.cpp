// The seven stored settings and the drift-mode toggle, applied on the real main scene.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/DriveControls.h"
#include "engine/vehicle/TouchDriveControls.h"
#include "game/garage/GarageController.h"
#include "support/MainSceneTest.h"

#include <vector>

namespace {

using Settings = MainSceneTest;

// What the quality levels change besides the screen.
struct Look {
    int frameRate;
    bool bloom;
    float gloss, lodBias;
};

// Reads one glow effect and one ground material, the first of each list, to stand for the rest.
// Call it right after a quality handler: it returns a copy, so looks taken before and after a
// change can be compared.
Look LookOf(SceneHarness& game, GameUiController& ui) {
    return {game.Window().TargetFrameRate(), ui.GlowEffect[0]->Enabled(),
            ui.GroundMaterialSpecularSettings[0]->GetFloat("_Glossiness"),
            game.Engine().GetSystem<engine::Renderer>()->Settings().lodBias};
}

// The index of the one button tinted active, or -1 when not exactly one is.
int ActiveButton(const GameUiController& ui, const std::vector<engine::Ref<engine::Image>>& buttons) {
    int active = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->color == ui.ActiveSettingColor) {
            // A second active tint ends the search: tints of active, inactive, active set 0 at the
            // first button and return -1 at the third.
            if (active >= 0) return -1;
            active = static_cast<int>(i);
        } else if (buttons[i]->color != ui.DeactiveSettingColor) {
            // A button in neither colour also gives -1, so a matching index proves that the other
            // buttons carry the inactive tint too.
            return -1;
        }
    }
    return active;
}

// Compares the time and value of the keys with exact equality and nothing else. The sizes are
// checked first, so the loop can't run past the end of b.
bool SameCurve(const engine::Curve& a, const engine::Curve& b) {
    if (a.Keys().size() != b.Keys().size()) return false;
    for (size_t i = 0; i < a.Keys().size(); ++i)
        if (a.Keys()[i].time != b.Keys()[i].time || a.Keys()[i].value != b.Keys()[i].value) return false;
    return true;
}

} // namespace

TEST_F(Settings, ANewProfileStartsAtMediumWithTouchButtonsSoundAndTheMiddleChoices) {
    GameUiController& ui = Ui();
    // BRIGHTNESS is missing from this list because it is checked through its curve further down.
    // For MUSIC, SOUNDS and DOSED GAS a stored 0 means on, as the checks below show: sources
    // unmuted, volume 1, dosed gas true.
    for (auto [key, value] : std::vector<std::pair<const char*, int>>{
             {"QUALITY", 1}, {"CONTROL", 0}, {"MUSIC", 0}, {"SOUNDS", 0}, {"DOSED GAS", 0}, {"SENSITIVITY", 0}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Int(key), value);
    }
    Look look = LookOf(game, ui);
    EXPECT_EQ(look.frameRate, 60);
    EXPECT_TRUE(look.bloom);
    EXPECT_FLOAT_EQ(look.gloss, 0.24f);
    EXPECT_FLOAT_EQ(look.lodBias, 2.1f);
    EXPECT_EQ(engine::DriveControls::Mode(), engine::DriveInputMode::Touch);
    EXPECT_EQ(engine::DriveControls::Scheme(), engine::TouchScheme::Buttons);
    for (auto& music : ui.MusicSources) EXPECT_FALSE(music->Mute());
    EXPECT_EQ(engine::Audio::Current()->Volume(), 1.0f);
    EXPECT_TRUE(engine::TouchDriveControls::Current()->DosedGas());
    EXPECT_EQ(Vehicle().steeringSensitivity, 7.0f);
    EXPECT_EQ(ActiveButton(ui, ui.QualityButtons), 1);
    EXPECT_EQ(ActiveButton(ui, ui.SensitivityButtons), 1) << "stored 0 is the middle button";

    // Brightness follows a second later: normal, the middle curve.
    ui.GameCameraColor->rgbCurve = engine::Curve{{0.0f, 0.5f}};
    // The one-key curve put in just before makes sure the check can't pass on what the camera
    // already had. 1.1 s is just enough to get past the one-second delay.
    game.StepSeconds(1.1f);
    EXPECT_TRUE(SameCurve(ui.GameCameraColor->rgbCurve, ui.BrightnessCurve[1]));
    EXPECT_EQ(ActiveButton(ui, ui.BrightnessButtons), 1);
}

TEST_F(Settings, EachHandlerStoresTintsAndApplies) {
    GameUiController& ui = Ui();
    // A new profile starts at medium, so going to high and then to low makes both calls change
    // something.
    ui.HighQuality();
    Look high = LookOf(game, ui);
    EXPECT_EQ(Int("QUALITY"), 2);
    EXPECT_EQ(high.frameRate, 120);
    EXPECT_FLOAT_EQ(high.gloss, 1.0f);
    EXPECT_FLOAT_EQ(high.lodBias, 2.3f);
    ui.LowQuality();
    Look low = LookOf(game, ui);
    EXPECT_EQ(low.frameRate, 30);
    EXPECT_FALSE(low.bloom);
    EXPECT_FLOAT_EQ(low.lodBias, 1.9f);
    EXPECT_EQ(ActiveButton(ui, ui.QualityButtons), 0);

    // The stored order (buttons, wheel, tilt) is not the package's: each maps by meaning.
    ui.WheelControl();
    EXPECT_EQ(engine::DriveControls::Scheme(), engine::TouchScheme::SteeringWheel);
    EXPECT_EQ(Int("CONTROL"), 1);
    ui.GyroControl();
    EXPECT_EQ(engine::DriveControls::Scheme(), engine::TouchScheme::Tilt);
    EXPECT_EQ(ActiveButton(ui, ui.ControlButtons), 2);

    // Music and sounds are switched off by different means: music mutes its own sources, while
    // sounds turn the global volume down to 0.
    ui.MusicOff();
    for (auto& music : ui.MusicSources) EXPECT_TRUE(music->Mute());
    ui.SoundsOff();
    EXPECT_EQ(engine::Audio::Current()->Volume(), 0.0f);
    ui.DosedGasOff();
    EXPECT_FALSE(engine::TouchDriveControls::Current()->DosedGas());
    EXPECT_EQ(Int("DOSED GAS"), 1);
    ui.SensitivityHigh();
    EXPECT_EQ(Vehicle().steeringSensitivity, 15.0f);
    ui.BrightnessDark();
    // No step runs between the handler and this check, so a brightness picked by hand has to apply
    // at once, unlike the one applied after loading.
    EXPECT_TRUE(SameCurve(ui.GameCameraColor->rgbCurve, ui.BrightnessCurve[2]));
    EXPECT_EQ(Int("BRIGHTNESS"), 2);

    // The starting mode is read, not assumed, so the test holds for either default. Pressing one
    // button has to flip the mode and swap which of the two buttons is shown.
    const bool drift = CarAssistant::instance->DriftMode;
    ASSERT_TRUE(game.Press("DriftModeOffButton"));
    EXPECT_EQ(CarAssistant::instance->DriftMode, !drift);
    EXPECT_TRUE(game.IsShown("DriftModeOnButton"));
    EXPECT_FALSE(game.IsShown("DriftModeOffButton"));
}

TEST_F(Settings, LowSensitivityStoresOneAndComesBackAsThreeAfterARestart) {
    Ui().SensitivityLow();
    EXPECT_EQ(Int("SENSITIVITY"), 1);
    // Stored values and button positions differ here: 0 is the middle button, and 1 is the low one
    // at index 0.
    EXPECT_EQ(ActiveButton(Ui(), Ui().SensitivityButtons), 0);
    // The profile is reopened before the scene loads, so the 3.0 has to come from what was stored
    // and not from the car that was just set.
    profile.Reopen();
    game.Load(1);
    EXPECT_EQ(Vehicle().steeringSensitivity, 3.0f);
}

TEST(SettingsStore, AProfileWithoutQualityStartsLow) {
    TestProfile profile;
    // Must be set before the scene loads: it marks the profile as already opened, so the medium
    // start of a new profile doesn't apply and QUALITY comes out as 0, low, at 30 frames a second.
    engine::PlayerPrefs::SetInt("FIRST OPEN 1", 1);
    SceneHarness game;
    game.Load(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("QUALITY"), 0);
    EXPECT_EQ(game.Window().TargetFrameRate(), 30);
}

TEST(SettingsScreen, LowAndMediumNarrowTheScreenKeepingItsAspect) {
    struct Case {
        int width, height;
        bool low;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {2400, 1080, true, 1000, 450},
        {1920, 1080, true, 1000, 562},
        {1920, 1080, false, 1600, 899}, // 899.99994 in 32-bit floats
        {2400, 1080, false, 1600, 720},
        {1000, 600, true, 1000, 600}, // no wider than the target: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.low ? " low" : " medium"));
        TestProfile profile;
        // These are static and outlive the harness, so without the reset a case would start with
        // the screen size of the one before.
        GarageController::ResWidth = GarageController::ResHeight = 0; // a new device
        SceneHarness game(c.width, c.height);
        game.Load(1);
        GameUiController& ui = *GameUiController::instance;
        c.low ? ui.LowQuality() : ui.MediumQuality();
        EXPECT_EQ(game.Window().Width(), c.expectedWidth);
        EXPECT_EQ(game.Window().Height(), c.expectedHeight);
        // The target width is set even when the screen is left as it is, as in the 1000x600 case.
        EXPECT_EQ(ui.TargetResulation, c.low ? 1000.0f : 1600.0f);
        EXPECT_EQ(game.Window().TargetFrameRate(), c.low ? 30 : 60);
    }
    // Leaves no screen size behind for tests that run later in the same process.
    GarageController::ResWidth = GarageController::ResHeight = 0;
}
