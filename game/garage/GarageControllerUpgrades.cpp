// The modify hub and the tuning screen: five performance kinds, five levels each, one flat price.
#include "game/garage/GarageController.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/localization/LocalizeManager.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/StoredValues.h"

#include <array>

using engine::PlayerPrefs;
namespace Keys = ProfileKeys;

// Describes one performance kind by pointers to the controller's fields, so that one refresh and
// one buying routine serve all kinds.
struct GarageController::Upgrade {
    const char* levelKey;
    engine::Ref<engine::GameObject> GarageController::*button;
    std::vector<engine::Ref<engine::GameObject>> GarageController::*markers;
    engine::Ref<engine::Label> GarageController::*caption;
    engine::Ref<engine::Image> GarageController::*bar;
    // Indexed by the level just reached; BuyUpgrade uses entries 2 and 4.
    std::vector<std::string> GarageController::*pictures;
    // Base values by car, before any upgrade is added.
    std::vector<float> GarageController::*stats;
};

namespace {

using GC = GarageController;
// Indexes the table in UpgradeKind, so both must keep the same order, with the count last.
enum UpgradeKindIndex { kSpeed, kBrake, kHandling, kNitro, kEcu, kUpgradeKinds };

} // namespace

// The table is built once, on the first call. The index is not range-checked, so kind must be
// below kUpgradeKinds.
const GarageController::Upgrade& GarageController::UpgradeKind(int kind) {
    static const std::array<Upgrade, kUpgradeKinds> kinds = {{
        {Keys::CarSpeedLevel, &GC::SpeedUpgadeButton, &GC::SpeedUpgradeLevel, &GC::SpeedLevelText, &GC::UpgradeCarSpeed,
         &GC::CarSpeedImages, &GC::CarSpeed},
        {Keys::CarBrakeLevel, &GC::BrakeUpgadeButton, &GC::BrakeUpgradeLevel, &GC::BrakeLevelText, &GC::UpgradeCarBrake,
         &GC::CarBrakeImages, &GC::CarBrake},
        {Keys::CarHandlingLevel, &GC::HandlingUpgadeButton, &GC::HandlingUpgradeLevel, &GC::HanlingLevelText,
         &GC::UpgradeCarHanling, &GC::CarHandlingImages, &GC::CarHandling},
        {Keys::CarNitroLevel, &GC::NitroUpgadeButton, &GC::NitroUpgradeLevel, &GC::NitroLevelText, &GC::UpgradeCarNitro,
         &GC::CarNitroImages, &GC::CarNitro},
        {Keys::CarEcuLevel, &GC::EcuUpgadeButton, &GC::EcuUpgradeLevel, &GC::EcuLevelText, &GC::UpgradeCarEcu,
         &GC::CarEcuImages, &GC::CarEcu},
    }};
    return kinds[static_cast<size_t>(kind)];
}

// Catalogue values without upgrades. The order in the braces has to follow the members of
// CarStats.
CarStats GarageController::BaseStats(int car) const {
    return {CatalogueEntry(CarSpeed, car), CatalogueEntry(CarBrake, car), CatalogueEntry(CarHandling, car),
            CatalogueEntry(CarNitro, car), CatalogueEntry(CarEcu, car)};
}

// Each bought level adds 0.04 to the base value: a base of 0.50 at level 3 gives 0.62. The level
// is the one stored for SelectedCarCode.
float GarageController::EffectiveStat(const std::vector<float>& base, const char* levelKey) const {
    return CatalogueEntry(base, SelectedCarCode) + 0.04f * static_cast<float>(StoredUpgradeLevel(levelKey, SelectedCarCode));
}

void GarageController::UpgradeButton() {
    SetShown(MainMenuPanel.get(), false);
    SetShown(UpgradePanel.get(), true);
    // Modifying applies to the stored car, not to one that was last browsed, so the number is read
    // again before the cosmetics are refreshed.
    SelectedCarCode = StoredCarCode(Keys::SelectedCar);
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->OpenSelectedCar(SelectedCarCode);
    AllUpgradesChecking();
    SetCameraTarget(CameraUpgrade);
    ButtonClickSound();
    GarageTextChange(true, "MODIFY");
    bool locked = SelectedCarIsSpecial();
    // The locks match OpenCosmeticPanel, which refuses the closed kinds on special cars.
    for (auto& lock : UpgradeLockImages) SetShown(lock.get(), locked);
    RefreshLanguage();
}

void GarageController::CarSetupButton() {
    SetShown(UpgradePanel.get(), false);
    SetShown(CarSetupPanel.get(), true);
    SetCameraTarget(CameraCarSetup);
    GetCarStatsForCarSetup();
    ButtonClickSound();
    GarageTextChange(true, "TUNING");
    // Clears an animation left over from an earlier upgrade; BuyUpgrade shows it again when it is
    // due.
    SetShown(TuningUpgradeAnimation.get(), false);
}

// Redraws markers, captions, buttons and bars from the stored levels. Level 0 already lights the
// first marker: level 2 lights markers 0, 1 and 2 and the caption ends as level 3.
void GarageController::GetCarStatsForCarSetup() {
    const std::string lvl = Vantrel::LocalizeManager::Instance().Convert("LVL");
    // The steps must run upwards, because each reached step rewrites the caption and the highest
    // one has to be written last.
    for (int i = 0; i < 5; ++i)
        for (int kind = 0; kind < kUpgradeKinds; ++kind) {
            const Upgrade& u = UpgradeKind(kind);
            int level = StoredUpgradeLevel(u.levelKey, SelectedCarCode);
            const auto& markers = this->*u.markers;
            // A marker list shorter than five gives null for the steps it lacks, while the caption
            // is still written.
            engine::GameObject* marker =
                i < static_cast<int>(markers.size()) ? markers[static_cast<size_t>(i)].get() : nullptr;
            if (level >= i) {
                if (engine::Label* caption = (this->*u.caption).get()) caption->text = lvl + " " + std::to_string(i + 1);
                SetShown(marker, true);
            } else {
                SetShown(marker, false);
            }
        }
    for (int kind = 0; kind < kUpgradeKinds; ++kind) {
        const Upgrade& u = UpgradeKind(kind);
        int level = StoredUpgradeLevel(u.levelKey, SelectedCarCode);
        // A kind at the top level loses its button. BuyUpgrade relies on this for the upper limit
        // of the level it stores.
        SetShown((this->*u.button).get(), level < kMaxUpgradeLevel);
        if (engine::Image* bar = (this->*u.bar).get()) bar->fillAmount = EffectiveStat(this->*u.stats, u.levelKey);
    }
}

// Buys one level of one kind for the selected car. The price is the same for each kind and level,
// and coins equal to it are enough.
void GarageController::BuyUpgrade(int kind) {
    const Upgrade& u = UpgradeKind(kind);
    if (PlayerPrefs::GetInt(Keys::TotalCoin) < CarSetupUpgradePrice) {
        SetShown(NotEnoughCoinPanel.get(), true);
    } else {
        int level = StoredUpgradeLevel(u.levelKey, SelectedCarCode) + 1;
        PlayerPrefs::SetInt(Keys::PerCar(u.levelKey, SelectedCarCode), level);
        PlayerPrefs::SetInt(Keys::TotalCoin, PlayerPrefs::GetInt(Keys::TotalCoin) - CarSetupUpgradePrice);
        CoinControl();
        // Runs after the new level is stored, since it reads the levels back from the profile.
        GetCarStatsForCarSetup();
        GarageTextChange(false, "UPGRADED");
        // Only reaching level 2 or 4 plays the part animation.
        if (level == 2 || level == 4) {
            SetShown(TuningUpgradeAnimation.get(), false); // hiding and showing restarts it
            SetShown(TuningUpgradeAnimation.get(), true);
            const auto& pictures = this->*u.pictures;
            // Level 4 needs at least five pictures; with fewer, the image keeps the sprite it had.
            if (UpgradedPartImage && level < static_cast<int>(pictures.size()))
                UpgradedPartImage->sprite = pictures[static_cast<size_t>(level)];
        }
    }
    ButtonClickSound();
}

void GarageController::SpeedUpgradeButton() { BuyUpgrade(kSpeed); }
void GarageController::BrakeUpgradeButton() { BuyUpgrade(kBrake); }
void GarageController::HandlingUpgradeButton() { BuyUpgrade(kHandling); }
void GarageController::NitroUpgradeButton() { BuyUpgrade(kNitro); }
void GarageController::EcuUpgradeButton() { BuyUpgrade(kEcu); }

// The way back to the hub from the tuning screen and from the cosmetic panels.
void GarageController::BackToUpgradeButton() {
    SetShown(UpgradePanel.get(), true);
    SetShown(CarSetupPanel.get(), false);
    HideCosmeticPanels();
    SetCameraTarget(CameraUpgrade);
    // Takes unbought previews off the car. The panels are hidden by now, so no tick or buy button
    // is moved, and the title is set afterwards because this changes it.
    AllUpgradesChecking();
    ButtonClickSound();
    GarageTextChange(true, "MODIFY");
    // Ends the smoke that the smoke panel started.
    SetGarageSmoke(false);
}

void GarageController::BackToMenuFromUpgradeButton() {
    SetShown(MainMenuPanel.get(), true);
    SetShown(UpgradePanel.get(), false);
    SetCameraTarget(CameraMainMenu);
    // Refreshes the showroom figures, so bars there include levels bought in the meantime.
    GetCarStatsForGarage();
    ButtonClickSound();
    // Must follow GetCarStatsForGarage, which puts up the owned title for an owned car.
    GarageTextChange(true, "STORE");
}
