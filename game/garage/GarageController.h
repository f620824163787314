#pragma once
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/vehicle/CarStats.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Engine;
class GameObject;
class Image;
class InputField;
class Label;
class OrbitCamera;
class Text3D;
class Window;
} // namespace engine

// The garage: the car catalogue and its browser, buying and using cars, the tuning screen, the
// modify hub and the cosmetic shop, coins and the shop, the police preview, the camera that glides
// between the screens' viewpoints, and the screen resolution. One per scene, reached through
// `instance`. Every value comes from the preferences store at the moment it is needed and goes
// back at once; the lists, prices and UI references are scene data.
class GarageController : public engine::Component {
public:
    static engine::Ref<GarageController> instance;

    // The device's screen size, captured at the first main-scene start of the process (before any
    // resolution change) and kept across scene loads.
    static float ResWidth;
    static float ResHeight;
    float TargetResulation = 0;
    float NewHeight = 0;
    engine::Ref<engine::GameObject> LoadingPanelGarage;

    // The catalogue, indexed by car code.
    std::vector<std::string> CarName;
    std::vector<int> CarPrice;
    std::vector<float> CarSpeed, CarBrake, CarHandling, CarNitro, CarEcu;

    int SelectedCarCode = 0;
    int SelectedCarPrice = 0;

    // Screens.
    engine::Ref<engine::GameObject> MainMenuPanel, GaragePanel, UpgradePanel, CarSetupPanel, PaintPanel, SkinPanel,
        WheelPanel, CamberPanel, SpoilerPanel, NeonPanel, PlatePanel, WindowPanel, SmokePanel, ShopPanel,
        NotEnoughCoinPanel, ShopButtonMenu;

    // Car browser.
    engine::Ref<engine::GameObject> GarageBuyButton, GarageUseButton;
    engine::Ref<engine::Label> CarPriceText, GarageCarName;
    engine::Ref<engine::Image> GarageCarSpeed, GarageCarBrake, GarageCarHanling;
    engine::Ref<engine::GameObject> NewCarCamera, SmokeEffectForGarageRight, SmokeEffectForGarageLeft;
    engine::Ref<engine::Text3D> GarageTitleText_White, GarageTitleText_Green;

    // Tuning screen and modify hub.
    int CarSetupUpgradePrice = 0;
    engine::Ref<engine::GameObject> SpeedUpgadeButton, BrakeUpgadeButton, HandlingUpgadeButton, NitroUpgadeButton,
        EcuUpgadeButton;
    std::vector<engine::Ref<engine::GameObject>> SpeedUpgradeLevel, BrakeUpgradeLevel, HandlingUpgradeLevel,
        NitroUpgradeLevel, EcuUpgradeLevel;
    engine::Ref<engine::Label> SpeedLevelText, BrakeLevelText, HanlingLevelText, NitroLevelText, EcuLevelText;
    engine::Ref<engine::Image> UpgradeCarSpeed, UpgradeCarBrake, UpgradeCarHanling, UpgradeCarNitro, UpgradeCarEcu;
    // Milestone pictures (sprite names), indexed by level.
    std::vector<std::string> CarSpeedImages, CarBrakeImages, CarHandlingImages, CarNitroImages, CarEcuImages;
    engine::Ref<engine::Image> UpgradedPartImage;
    engine::Ref<engine::GameObject> TuningUpgradeAnimation;
    std::vector<engine::Ref<engine::GameObject>> UpgradeLockImages;

    // Cosmetic shop: per kind the selected index, the item buttons, the tick, the buy button and the price.
    int SelectedColorIndex = 0, SelectedSkinIndex = 0, SelectedWheelIndex = 0, SelectedCamberIndex = 0,
        SelectedSpoilerIndex = 0, SelectedNeonIndex = 0, SelectedWindowIndex = 0, SelectedSmokeIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> PaintButtons, CamberButtons, NeonButtons, WindowButtons, SmokeButtons;
    engine::Ref<engine::GameObject> SkinButtons, WheelButtonParent, SpoilerButtons; // item i = child i
    engine::Ref<engine::GameObject> PaintTik, SkinTik, WheelTik, CamberTik, SpoilerTik, NeonTik, WindowTik, SmokeTik;
    engine::Ref<engine::GameObject> PaintBuyButton, SkinBuyButton, WheelBuyButton, CamberBuyButton, SpoilerBuyButton,
        NeonBuyButton, WindowBuyButton, SmokeBuyButton;
    int PaintPrice = 0, SkinPrice = 0, WheelPrice = 0, CamberPrice = 0, SpoilerPrice = 0, NeonPrice = 0,
        WindowPrice = 0, SmokePrice = 0;
    engine::Ref<engine::Label> WheelPriceText;
    std::vector<engine::Ref<engine::GameObject>> SpecialWheelButtons;
    engine::Ref<engine::GameObject> WheelPaintButtonPanel;

    // Coins, sound, camera.
    engine::Ref<engine::Label> CoinText;
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<engine::GameObject> CameraMainMenu, CameraUpgrade, CameraCarSetup, CameraPaint, CameraWheel,
        CameraCamber, CameraSpoiler, CameraNeon, CameraPlate, CameraWindow, CameraSmoke;
    engine::Ref<engine::OrbitCamera> GarageOrbitCamera;
    engine::Ref<engine::GameObject> TargetTransform;
    engine::Ref<engine::AudioSource> GarageMainAudioSources;
    std::shared_ptr<engine::AudioClip> ButtonClick;
    bool isPoliceModeOn = false;
    // The marks on the POLICE and MY CAR buttons: which of the two the garage shows.
    engine::Ref<engine::GameObject> PoliceModeOnMark, PoliceModeOffMark;

    // Registers the instance and, on a profile without "FIRST OPEN 1", seeds it.
    void Awake() override;
    // Start-up: the stored selection, coins, cosmetics, stats; the resolution one second later.
    void Start() override;
    // The camera glides to TargetTransform (or the orbit rig takes over on the main menu).
    void Update() override;

    // Records ResWidth and ResHeight from the window unless they are known.
    static void RecordNativeScreen(engine::Engine& engine);
    // Resolution and frame rate from "QUALITY".
    void ResulationSet();
    // The screen and frame-rate target of a quality level (0 low, 1 medium, 2 high; others change
    // nothing): low and medium narrow a wider screen to 1000 / 1600 pixels keeping its aspect
    // (targetWidth and newHeight say what they chose), high restores the native size.
    static void ApplyQualityScreen(engine::Window& window, int quality, float& targetWidth, float& newHeight);
    // The garage's drive action: shows the loading overlay.
    void StartGame();
    // The garage title: the word id's text in the white or the green style, its appear animation restarted.
    void GarageTextChange(bool isWhite, const std::string& NewText);

    // Car browser.
    void GarageButton();
    void CarChange(bool Left);
    void GetCarStatsForGarage();
    void CarBuyButton();
    void CarUseButton();
    void NewCarAnimationClose();
    void BackToMenuFromGarageButton();

    // Modify hub and tuning.
    void UpgradeButton();
    void CarSetupButton();
    void GetCarStatsForCarSetup();
    void SpeedUpgradeButton();
    void BrakeUpgradeButton();
    void HandlingUpgradeButton();
    void NitroUpgradeButton();
    void EcuUpgradeButton();
    void BackToUpgradeButton();
    void BackToMenuFromUpgradeButton();

    // Cosmetic panels.
    void PaintButton();
    void SkinButton();
    void WheelButton();
    void CamberButton();
    void SpoilerButton();
    void NeonButton();
    void WindowButton();
    void SmokeButton();
    void PlateButton();
    void ColorSelect(int ColorIndex);
    void SkinSelect(int SkinIndex);
    void WheelSelect(int WheelIndex);
    void CamberSelect(int CamberIndex);
    void SpoilerSelect(int SpoilerIndex);
    void NeonSelect(int NeonIndex);
    void WindowSelect(int ColorIndex);
    void SmokeSelect(int ColorIndex);
    void BuyPaintButton();
    void BuySkinButton();
    void BuyWheelButton();
    void BuyCamberButton();
    void BuySpoilerButton();
    void BuyNeonButton();
    void BuyWindowButton();
    void BuySmokeButton();
    void WheelPaintButton(int WheelPaintIndex);
    void SpoilerPaintButton(int SpoilerPaintIndex);
    void SetPlateCode(engine::InputField& PlateComponent);
    // Re-applies every stored choice of SelectedCarCode (and so undoes previews).
    void AllUpgradesChecking();

    // Coins, shop, sound, camera, police preview.
    void CoinControl();
    void CoinAdd(int AddedCoin);
    void ButtonClickSound();
    void ShopButton();
    void GoToStoreButton();
    void BackToMenuFromShopButton();
    void FreeCoinButton();
    void FreeCoinRewardedComplete();
    void CameraPositionSet(engine::GameObject* NewPosition);
    void PoliceModeOn();
    void PoliceModeOff();

    // "SELECTED CAR" or "REAL SELECTED CAR". A code outside the catalogue (an edited save) reads as
    // car 0, logged; without a garage it reads as stored.
    static int StoredCarCode(const char* key);
    // The car's five base stats from the catalogue.
    CarStats BaseStats(int car) const;

    // A catalogue entry; a code outside the list (an edited save) reads as an empty entry, logged.
    template <class T> static T CatalogueEntry(const std::vector<T>& list, int car) {
        if (car >= 0 && car < static_cast<int>(list.size())) return list[static_cast<size_t>(car)];
        engine::Log::Error("Garage: no catalogue entry for car ", car);
        return T{};
    }

    CD_OPERATIONS(GarageController, {"ResulationSet", &GarageController::ResulationSet},
                  {"StartGame", &GarageController::StartGame}, {"GarageButton", &GarageController::GarageButton},
                  {"GetCarStatsForGarage", &GarageController::GetCarStatsForGarage},
                  {"CarBuyButton", &GarageController::CarBuyButton}, {"CarUseButton", &GarageController::CarUseButton},
                  {"NewCarAnimationClose", &GarageController::NewCarAnimationClose},
                  {"BackToMenuFromGarageButton", &GarageController::BackToMenuFromGarageButton},
                  {"UpgradeButton", &GarageController::UpgradeButton},
                  {"CarSetupButton", &GarageController::CarSetupButton},
                  {"GetCarStatsForCarSetup", &GarageController::GetCarStatsForCarSetup},
                  {"SpeedUpgradeButton", &GarageController::SpeedUpgradeButton},
                  {"BrakeUpgradeButton", &GarageController::BrakeUpgradeButton},
                  {"HandlingUpgradeButton", &GarageController::HandlingUpgradeButton},
                  {"NitroUpgradeButton", &GarageController::NitroUpgradeButton},
                  {"EcuUpgradeButton", &GarageController::EcuUpgradeButton},
                  {"BackToUpgradeButton", &GarageController::BackToUpgradeButton},
                  {"BackToMenuFromUpgradeButton", &GarageController::BackToMenuFromUpgradeButton},
                  {"PaintButton", &GarageController::PaintButton}, {"SkinButton", &GarageController::SkinButton},
                  {"WheelButton", &GarageController::WheelButton}, {"CamberButton", &GarageController::CamberButton},
                  {"SpoilerButton", &GarageController::SpoilerButton}, {"NeonButton", &GarageController::NeonButton},
                  {"WindowButton", &GarageController::WindowButton}, {"SmokeButton", &GarageController::SmokeButton},
                  {"PlateButton", &GarageController::PlateButton},
                  {"BuyPaintButton", &GarageController::BuyPaintButton},
                  {"BuySkinButton", &GarageController::BuySkinButton},
                  {"BuyWheelButton", &GarageController::BuyWheelButton},
                  {"BuyCamberButton", &GarageController::BuyCamberButton},
                  {"BuySpoilerButton", &GarageController::BuySpoilerButton},
                  {"BuyNeonButton", &GarageController::BuyNeonButton},
                  {"BuyWindowButton", &GarageController::BuyWindowButton},
                  {"BuySmokeButton", &GarageController::BuySmokeButton},
                  {"AllUpgradesChecking", &GarageController::AllUpgradesChecking},
                  {"CoinControl", &GarageController::CoinControl},
                  {"ButtonClickSound", &GarageController::ButtonClickSound},
                  {"ShopButton", &GarageController::ShopButton},
                  {"GoToStoreButton", &GarageController::GoToStoreButton},
                  {"BackToMenuFromShopButton", &GarageController::BackToMenuFromShopButton},
                  {"FreeCoinButton", &GarageController::FreeCoinButton},
                  {"FreeCoinRewardedComplete", &GarageController::FreeCoinRewardedComplete},
                  {"PoliceModeOn", &GarageController::PoliceModeOn},
                  {"PoliceModeOff", &GarageController::PoliceModeOff})

private:
    struct Upgrade; // one of the five performance kinds
    struct Cosmetic; // one of the eight cosmetic kinds with ownership
    static const Upgrade& UpgradeKind(int kind);
    static const Cosmetic& CosmeticKind(int kind);

    void BuyUpgrade(int kind);
    void OpenCosmeticPanel(int kind);
    void SelectCosmetic(int kind, int index);
    void BuyCosmetic(int kind);
    engine::GameObject* ItemButton(int kind, int index) const;
    bool PanelShown(int kind) const;
    void PlaceTick(int kind, int index);
    void SyncLayout();
    void SetShown(engine::GameObject* panel, bool shown);
    void HideCosmeticPanels();
    void ShowPoliceMode();
    void RefreshLanguage();
    void SetGarageSmoke(bool shown);
    void SetCameraTarget(const engine::Ref<engine::GameObject>& target);
    bool SelectedCarIsSpecial() const;
    // The shown car's effective stat: its base stat raised by 0.04 a level.
    float EffectiveStat(const std::vector<float>& base, const char* levelKey) const;

};
