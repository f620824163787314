#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Curve.h"
#include "game/ui/PhoneLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Bloom;
class Button;
class ColorGrading;
class FadeGroup;
class GameObject;
class Image;
class InputField;
class Label;
class Material;
class RectTransform;
class Slider;
class TouchDriveControls;
} // namespace engine
namespace Vantrel {
class UIFillDropdown;
}
class MessagesControl;

// The UI hub of the main scene: every element of the in-game screen is reached through it, and it
// switches between the city view and the garage view (OpenGame, OpenGarage).
//   Start-up: the language, the seven stored settings (brightness a second later), the coin and
//   level labels, the rate-us counter, the brake button's home, the neon offset.
//   Each frame: the screen glitch, the busted fade, the minimap (turning with the car, zooming out
//   with speed), the big map's player arrow, the nitro gauge, the helicopter test key (T), and the
//   nitro request (nitrovalue) from the nitro controls: the touch button, Left Shift, a pad's B.
//   Each physics step: the nitro request to the car while its supply is above 5, mission icons
//   kept upright on the minimap.
//   After each frame: the loading overlay fades; the car is held still in the garage.
// Buttons call its operations by name (CD_OPERATIONS below); the settings handlers are in
// GameUiControllerSettings.cpp, the phone's in GameUiControllerPhone.cpp and its messages in
// GameUiControllerMessages.cpp. On desktop Tab opens and closes the phone. One instance, registered as GameUiController::instance.
class GameUiController : public engine::Component {
public:
    static engine::Ref<GameUiController> instance;

    // The maps are one unit per metre, with the city's origin this far from the content's corner
    // on both axes.
    static constexpr float kMapOrigin = 1000.0f;
    static engine::Vec2 MapPosition(const engine::Vec3& p) { return {p.x + kMapOrigin, p.z + kMapOrigin}; }

    // HUD, phone and map.
    engine::Ref<engine::GameObject> GameUiPanel, MapBigPanel, PhonePanel;
    engine::Ref<engine::GameObject> PhoneMainMenuPanel, PhoneSettingsPanel, PhoneMapPanel, PhoneMissionPanel,
        PhoneMessagesPanel, PhoneProfilePanel;
    engine::Ref<engine::GameObject> PhoneMessagesTextBoxYou, PhoneMessagesTextBoxLisa;
    engine::Ref<engine::Label> ProfileWinText, ProfileLoseText, ProfileLevelText;
    engine::Ref<engine::InputField> ProfileName;
    engine::Ref<engine::Label> DriftText, DriftXText;
    engine::Ref<engine::Slider> DriftSlider;
    engine::Ref<engine::GameObject> DriftSliderPanel;
    engine::Ref<engine::GameObject> DriftModeOnButton, DriftModeOffButton;
    engine::Ref<engine::GameObject> PlayerCar;
    engine::Ref<engine::RectTransform> MiniMapRotationObject, MiniMapPositionObject, BigMapPlayerIcon, MigMapContent;
    // The phone map's own content (the big map shows the whole city and does not scroll).
    engine::Ref<engine::RectTransform> PhoneMapContent;
    std::vector<engine::Ref<engine::RectTransform>> MiniMapRacePoints;
    engine::Ref<engine::GameObject> MinimapPoliceIcon;
    engine::Ref<engine::FadeGroup> PoliceLight;
    engine::Ref<engine::Slider> PoliceSlider;
    engine::Ref<engine::GameObject> PoliceWarning, PoliceWarningIcon;
    engine::Ref<engine::Label> PoliceWarningText;
    engine::Vec4 PoliceRed{1.0f, 0.0f, 0.0f, 1.0f}, PoliceGreen{0.0f, 1.0f, 0.0f, 1.0f};

    // Near-miss combo and coin pop-ups (driven by GameControl).
    engine::Ref<engine::Label> ComboText;
    engine::Ref<engine::FadeGroup> ComboAlpha;
    engine::Ref<engine::GameObject> ComboTextParent;
    engine::Ref<engine::Label> PopupCoinText, PopupLoseCoinText;
    engine::Ref<engine::FadeGroup> PopupCoinAlpha;
    engine::Ref<engine::GameObject> PopupCoinTextParent;

    // Mission-ready panel, in-mission block, result panel.
    engine::Ref<engine::GameObject> RaceReadyPanel;
    engine::Ref<engine::FadeGroup> RaceReadyPanelAlpha;
    engine::Ref<engine::Image> RaceModeImage, ReadyCountdownSlider;
    engine::Ref<engine::Label> RaceModeText, RaceDescriptionText, RewardedText, RaceCountdownText, RaceCountdownTextNew;
    engine::Ref<engine::Label> RaceTargetText; // the ready panel's target line; empty for modes without one
    engine::Ref<engine::Slider> RaceAcceptSlider;
    engine::Ref<engine::GameObject> RaceInfoPanel;
    engine::Ref<engine::Label> RaceInfoTop, RaceInfoMid, RaceInfoBottom;
    engine::Ref<engine::Slider> DriftCompleteSlider;
    engine::Ref<engine::GameObject> FinalPanel;
    engine::Ref<engine::FadeGroup> FinalPanelAlpha;
    engine::Ref<engine::Image> FinalPanelImage, FinalPanelBackImage;
    engine::Ref<engine::Label> MissionStatusText, LevelText, FinalRewardText;
    engine::Ref<engine::Slider> LevelSlider;
    engine::Ref<engine::GameObject> MissionWonBadge; // on the result panel of a won mission only
    engine::Vec4 MissionCompleteColor{0.2f, 0.8f, 0.3f, 1.0f}, MissionFailedColor{0.9f, 0.2f, 0.2f, 1.0f};
    // While it catches touches the continue button under it cannot be pressed.
    engine::Ref<engine::Image> ContinueCountdownSlider;
    engine::Ref<engine::FadeGroup> FlashEffect;
    engine::Ref<engine::Label> FinalMissionScoreText;
    engine::Ref<engine::GameObject> PausePanel, LoadingPanel;

    // Settings (GameUiControllerSettings.cpp).
    std::vector<engine::Ref<engine::Image>> QualityButtons, ControlButtons, MusicButtons, SoundsButtons,
        DosedGasButtons, SensitivityButtons, BrightnessButtons;
    std::vector<engine::Curve> BrightnessCurve; // light, normal, dark
    std::vector<engine::Ref<engine::AudioSource>> MusicSources;
    engine::Vec4 ActiveSettingColor{1.0f}, DeactiveSettingColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::GameObject> ReflectionObject;
    std::vector<std::shared_ptr<engine::Material>> GroundMaterialSpecularSettings;
    engine::Ref<Vantrel::UIFillDropdown> LanguageScript;
    float TargetResulation = 0; // pixels wide, of the last low or medium quality choice
    float NewHeight = 0;        // pixels, for that width
    bool PoliceBusted = false;
    engine::Ref<engine::GameObject> BrakeButtonPosition;
    engine::Ref<engine::TouchDriveControls> TouchButtonsForBrake;

    // Sound.
    engine::Ref<engine::AudioSource> GameMainAudioSources, GameMinVolumeAudioSources;
    std::shared_ptr<engine::AudioClip> ButtonClckSounds, RacePointEnterSound, RaceAcceptSound, CheckpointEnterSound,
        PassNearSound, RadarSound, PoliceActivateSound, PoliceHornSound, PhoneRingstone, KillSound, TextSend,
        TextRecive, CountdownRace;
    std::vector<std::shared_ptr<engine::AudioClip>> RaceMusic;

    engine::Ref<engine::Label> TotalCoinTextInGame, LevelTextInGame;
    engine::Ref<engine::GameObject> CancelMissionButton;
    bool CancelMission = false;

    // The two views.
    engine::Ref<engine::FadeGroup> GameCanvas, GarageCanvas;
    engine::Ref<engine::GameObject> GameCamera, MenuCamera;
    // The city camera's moves: bools "RaceStart" (the swoop round the car while a mission is
    // prepared) and "RaceFinish" (the orbit over the result).
    engine::Ref<engine::Animator> GameCameraAnimator;
    engine::Ref<engine::ColorGrading> GameCameraColor;
    engine::Ref<engine::GameObject> GarageButton, GaragePointObj;
    bool IsPlayerInGarage = false;
    engine::Ref<engine::FadeGroup> GameLoading, GarageLoading;
    float GameLoadingAlphaValue = 0;
    engine::Ref<engine::Slider> NosCapacity; // 0..100
    std::vector<engine::Ref<engine::Bloom>> GlowEffect;
    engine::Ref<engine::GameObject> RateUsPanel;
    int rateUsCount = 0;
    engine::Ref<engine::GameObject> ControllerPanel;
    engine::Ref<engine::FadeGroup> ControllerPanelCanvasGrup;
    engine::Ref<engine::GameObject> MapNavigatorOkPanel, MapNavigationFailedPanel;
    engine::Ref<engine::GameObject> TempNavigationTarget;
    engine::Ref<engine::GameObject> PromotionAdsPanel;
    int PromotionAdsClick = 0;
    int LastEarnedReward = 0; // coins
    engine::Ref<engine::GameObject> DoubleCoinButtonUi;
    engine::Ref<engine::GameObject> GarageModel;
    engine::Ref<engine::GameObject> HelicopterPlayer, UI_HelicopterController, HelicopterCamera;
    bool HelicopterPlayerActive = false;
    float DialogueTimer = 50;          // seconds
    float NotificationCloseTimer = 10; // seconds
    engine::Ref<engine::Label> NotificationText;
    // The contact of the thread on the messages screen, and of the announced one.
    engine::Ref<engine::Label> PhoneContactName, NotificationContactName;
    engine::Ref<engine::Image> PhoneContactPicture, NotificationContactPicture;
    engine::Ref<engine::GameObject> NotificationPanel;
    engine::Ref<engine::Slider> NotificationReadTimerSlider;
    engine::Ref<engine::GameObject> TempDialoguePanel;
    std::vector<engine::Ref<engine::Button>> FirstCarButtons;
    std::vector<engine::Ref<MessagesControl>> DialoguePanels; // by dialogue number
    // Web addresses of the link buttons; a link with no address has its button hidden.
    PhoneLinks Links;

    // Screen glitch.
    engine::Ref<engine::FadeGroup> ScreenErrorEffect;
    std::vector<engine::Ref<engine::Image>> ScreenErrorImage;
    std::vector<std::string> ScreenErrorSprite; // UI picture names
    float ScreenErrorTimer = 0;                 // seconds left on the glitch frame
    int ScreenErrorCount = 0;

    float nitrovalue = 0; // 0 or 1
    int PlayedMissionCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Views.
    void OpenGame();
    void OpenGarage();
    // Pause menu.
    void PauseButton();
    void ResumeGame();
    void GarageOpen();
    // Missions and results.
    void RaceReadyButton();
    void RaceFinishContinueButton();
    void NitroButon(float value);
    void DoubleCoinButton();
    void CancelActiveMission();
    // The big map over the HUD, and back.
    void MapBigPanelOpen();
    void MapBigPanelClose();

    // The phone (GameUiControllerPhone.cpp).
    void PhoneOpenButton();
    void PhoneCloseButton();
    void PhoneSettingsButton();
    void PhoneSettingsBack();
    void PhoneMapButton();
    void PhoneMapBack();
    void PhoneMissionButton();
    void PhoneMissionBack();
    void PhoneProfileButton();
    void ProfileNameSave();
    void PhoneProfileBack();
    void MapBigPanelOpenClose(bool Status);
    // Offers travel to Target, or refuses it (RefuseTravel).
    void OpenNavigationFromMap(engine::GameObject& Target);
    // While a mission is prepared or running, or the police chase the car, shows the refusal for
    // 3 seconds and answers true.
    bool RefuseTravel();
    void NavigatorOpenOk(bool NavigatorOpen);
    void CloseMapNavigationFailedPanel();
    void RateUs();
    void CrossPromotionAdsButton();
    void SecondGameLink();
    void PrivacyPolicy();
    void YoutubeLink();
    void InstaLink();
    void DiscordLink();
    void PromotionAdsCheck();

    // Messages and dialogues (GameUiControllerMessages.cpp).
    void PhoneMessagesButton();
    void PhoneMessagesBack();
    void OpenMessagesDialogue();
    void NextDialogueOpen();
    void OpenMessagesNotification();
    void NotificationYes();
    void NotificationNo();
    void MessagesFirstCarSelectButton(int CarCode);

    // Settings (GameUiControllerSettings.cpp).
    void LowQuality();
    void MediumQuality();
    void HighQuality();
    void ButtonsControl();
    void WheelControl();
    void GyroControl();
    void MusicOn();
    void MusicOff();
    void SoundsOn();
    void SoundsOff();
    void DosedGasOn();
    void DosedGasOff();
    void SensitivityLow();
    void SensitivityMedium();
    void SensitivityHigh();
    void BrightnessLight();
    void BrightnessNormal();
    void BrightnessDark();
    void DriftModeSwitch();

    // Plays the click on the shared sound player.
    void ClickSound();
    // The coin label: "TOTAL COIN" grouped ("0,0"); the level label: "LEVEL".
    void RefreshCoinAndLevel();
    // Passes BrakeButtonPosition's place to the touch controls.
    void RefreshBrakeHome();

    CD_OPERATIONS(GameUiController, {"OpenGame", &GameUiController::OpenGame},
                  {"OpenGarage", &GameUiController::OpenGarage}, {"PauseButton", &GameUiController::PauseButton},
                  {"ResumeGame", &GameUiController::ResumeGame}, {"GarageOpen", &GameUiController::GarageOpen},
                  {"RaceReadyButton", &GameUiController::RaceReadyButton},
                  {"RaceFinishContinueButton", &GameUiController::RaceFinishContinueButton},
                  {"MapBigPanelOpen", &GameUiController::MapBigPanelOpen},
                  {"MapBigPanelClose", &GameUiController::MapBigPanelClose},
                  {"DoubleCoinButton", &GameUiController::DoubleCoinButton},
                  {"CancelActiveMission", &GameUiController::CancelActiveMission},
                  {"LowQuality", &GameUiController::LowQuality}, {"MediumQuality", &GameUiController::MediumQuality},
                  {"HighQuality", &GameUiController::HighQuality},
                  {"ButtonsControl", &GameUiController::ButtonsControl},
                  {"WheelControl", &GameUiController::WheelControl}, {"GyroControl", &GameUiController::GyroControl},
                  {"MusicOn", &GameUiController::MusicOn}, {"MusicOff", &GameUiController::MusicOff},
                  {"SoundsOn", &GameUiController::SoundsOn}, {"SoundsOff", &GameUiController::SoundsOff},
                  {"DosedGasOn", &GameUiController::DosedGasOn}, {"DosedGasOff", &GameUiController::DosedGasOff},
                  {"SensitivityLow", &GameUiController::SensitivityLow},
                  {"SensitivityMedium", &GameUiController::SensitivityMedium},
                  {"SensitivityHigh", &GameUiController::SensitivityHigh},
                  {"BrightnessLight", &GameUiController::BrightnessLight},
                  {"BrightnessNormal", &GameUiController::BrightnessNormal},
                  {"BrightnessDark", &GameUiController::BrightnessDark},
                  {"DriftModeSwitch", &GameUiController::DriftModeSwitch},
                  {"PhoneOpenButton", &GameUiController::PhoneOpenButton},
                  {"PhoneCloseButton", &GameUiController::PhoneCloseButton},
                  {"PhoneSettingsButton", &GameUiController::PhoneSettingsButton},
                  {"PhoneSettingsBack", &GameUiController::PhoneSettingsBack},
                  {"PhoneMapButton", &GameUiController::PhoneMapButton}, {"PhoneMapBack", &GameUiController::PhoneMapBack},
                  {"PhoneMissionButton", &GameUiController::PhoneMissionButton},
                  {"PhoneMissionBack", &GameUiController::PhoneMissionBack},
                  {"PhoneMessagesButton", &GameUiController::PhoneMessagesButton},
                  {"PhoneMessagesBack", &GameUiController::PhoneMessagesBack},
                  {"PhoneProfileButton", &GameUiController::PhoneProfileButton},
                  {"ProfileNameSave", &GameUiController::ProfileNameSave},
                  {"PhoneProfileBack", &GameUiController::PhoneProfileBack},
                  {"NavigatorOpenOk", &GameUiController::NavigatorAnswer},
                  {"CloseMapNavigationFailedPanel", &GameUiController::CloseMapNavigationFailedPanel},
                  {"RateUs", &GameUiController::RateUs},
                  {"CrossPromotionAdsButton", &GameUiController::CrossPromotionAdsButton},
                  {"SecondGameLink", &GameUiController::SecondGameLink},
                  {"PrivacyPolicy", &GameUiController::PrivacyPolicy}, {"YoutubeLink", &GameUiController::YoutubeLink},
                  {"InstaLink", &GameUiController::InstaLink}, {"DiscordLink", &GameUiController::DiscordLink},
                  {"PromotionAdsCheck", &GameUiController::PromotionAdsCheck},
                  {"NotificationYes", &GameUiController::NotificationYes},
                  {"NotificationNo", &GameUiController::NotificationNo},
                  {"MessagesFirstCarSelectButton", &GameUiController::FirstCarAnswer})

    // The car set down at a random entry of the city's spawn points.
    void SpawnAtRandomPoint();

private:
    // Buttons pass numbers: 1 for yes, the car code.
    void NavigatorAnswer(float yes) { NavigatorOpenOk(yes != 0.0f); }
    void FirstCarAnswer(float CarCode) { MessagesFirstCarSelectButton(static_cast<int>(CarCode)); }
    void ShowView(bool garage);
    void PlaceNeon(float raise);
    void ScreenGlitch(float dt);
    void BustedFade(float dt);
    void MiniMap(float dt);
    void HelicopterToggle();
    void TintButtons(std::vector<engine::Ref<engine::Image>>& buttons, int active);
    // One setting: store the value, tint its buttons (the active one at index active).
    void StoreSetting(const char* key, int value, std::vector<engine::Ref<engine::Image>>& buttons, int active);
    void Quality(int level);
    void Brightness(int stored, int curve);
    // The map content placed so the car sits in the viewport's middle.
    void CentreMapOnCar();
    // Opens a link's address, when one is set.
    void OpenLink(const std::string& address);
    // The dialogue countdown and the notification's timers (each frame, first).
    void DialogueFrame(float dt);
    // The current dialogue's thread; null for a stored number outside the list.
    MessagesControl* CurrentDialogue() const;

};
