// The car browser: showing, buying and using cars, and the new-car presentation.
#include "game/garage/GarageController.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/ui/MessagesControl.h"

using engine::PlayerPrefs;
namespace Keys = ProfileKeys;

namespace {

// A nonzero status counts as owned; CarBuyButton writes 1 when a car is bought.
bool Owned(int car) { return PlayerPrefs::GetInt(Keys::PerCar(Keys::CarStatus, car)) != 0; }

} // namespace

// Reads a car number from the profile and keeps it inside the catalogue. With 10 names, a stored 9
// is returned as it is, while 12 or -1 logs a warning and gives 0. With no live controller there
// is no catalogue to check against, so the raw number goes back. The stored value itself is not
// corrected.
int GarageController::StoredCarCode(const char* key) {
    const int car = PlayerPrefs::GetInt(key);
    const GarageController* garage = instance.get();
    if (!garage || (car >= 0 && car < static_cast<int>(garage->CarName.size()))) return car;
    engine::Log::Warning("Garage: no car ", car, " in the catalogue (\"", key, "\"): using car 0");
    return 0;
}

void GarageController::GarageButton() {
    SetShown(MainMenuPanel.get(), false);
    SetShown(GaragePanel.get(), true);
    GetCarStatsForGarage();
    ButtonClickSound();
}

// Fills the showroom panel for SelectedCarCode. It also sets SelectedCarPrice, the sum
// CarBuyButton charges, so it has to run after each change of the browsed car and before a
// purchase.
void GarageController::GetCarStatsForGarage() {
    bool owned = Owned(SelectedCarCode);
    SetShown(GarageBuyButton.get(), !owned);
    SetShown(GarageUseButton.get(), owned);
    GarageTextChange(!owned, owned ? "BUYED" : "STORE");
    SelectedCarPrice = CatalogueEntry(CarPrice, SelectedCarCode);
    if (CarPriceText) CarPriceText->text = engine::FormatGrouped(SelectedCarPrice);
    if (GarageCarName) GarageCarName->text = CatalogueEntry(CarName, SelectedCarCode);
    // The bars show the base value plus the bought upgrade levels, not the bare catalogue figure.
    if (GarageCarSpeed) GarageCarSpeed->fillAmount = EffectiveStat(CarSpeed, Keys::CarSpeedLevel);
    if (GarageCarBrake) GarageCarBrake->fillAmount = EffectiveStat(CarBrake, Keys::CarBrakeLevel);
    if (GarageCarHanling) GarageCarHanling->fillAmount = EffectiveStat(CarHandling, Keys::CarHandlingLevel);
}

// Steps through the catalogue and wraps at both ends: with 5 cars, left from 0 goes to 4 and right
// from 4 goes to 0. Only SelectedCarCode changes here; the stored choice waits for CarBuyButton or
// CarUseButton.
void GarageController::CarChange(bool Left) {
    const int last = static_cast<int>(CarName.size()) - 1;
    int code;
    if (Left)
        code = SelectedCarCode <= 0 ? last : SelectedCarCode - 1;
    else
        code = SelectedCarCode >= last ? 0 : SelectedCarCode + 1;
    SelectedCarCode = code;
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->OpenSelectedCar(code);
    bool owned = Owned(code);
    SetShown(GarageUseButton.get(), owned);
    SetShown(GarageBuyButton.get(), !owned);
    GetCarStatsForGarage();
    // Reads SelectedCarCode, so it must follow the assignment above to dress the new car in its
    // own stored cosmetics.
    AllUpgradesChecking();
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->PlateOpen();
    ButtonClickSound();
    // AllUpgradesChecking leaves the title of the last cosmetic it applied, so the store title has
    // to be put back after it.
    GarageTextChange(!owned, owned ? "BUYED" : "STORE");
    RefreshLanguage();
}

// Having exactly the price is enough: 5000 coins buy a 5000 car and leave 0. A bought car also
// becomes the stored selection, so no separate press of the use button is needed.
void GarageController::CarBuyButton() {
    if (PlayerPrefs::GetInt(Keys::TotalCoin) < SelectedCarPrice) {
        SetShown(NotEnoughCoinPanel.get(), true);
    } else {
        PlayerPrefs::SetInt(Keys::SelectedCar, SelectedCarCode);
        PlayerPrefs::SetInt(Keys::RealSelectedCar, SelectedCarCode);
        PlayerPrefs::SetInt(Keys::PerCar(Keys::CarStatus, SelectedCarCode), 1);
        PlayerPrefs::SetInt(Keys::TotalCoin, PlayerPrefs::GetInt(Keys::TotalCoin) - SelectedCarPrice);
        CoinControl();
        SetShown(GarageBuyButton.get(), false);
        SetShown(GarageUseButton.get(), true);
        GarageTextChange(false, "BUYED");
        // The presentation; it does not block the other buttons.
        SetShown(NewCarCamera.get(), true);
        if (GameUiController::instance) SetShown(GameUiController::instance->MenuCamera.get(), false);
        SetShown(MainMenuPanel.get(), false);
        SetShown(ShopButtonMenu.get(), false);
        SetGarageSmoke(true);
        // The call is made by name six seconds later, so renaming the method means changing this
        // string too.
        Invoke("NewCarAnimationClose", 6.0f);
    }
    ButtonClickSound();
}

// Undoes the camera, menu and smoke changes that CarBuyButton made for the presentation.
void GarageController::NewCarAnimationClose() {
    SetShown(NewCarCamera.get(), false);
    if (GameUiController::instance) SetShown(GameUiController::instance->MenuCamera.get(), true);
    SetShown(MainMenuPanel.get(), true);
    SetShown(ShopButtonMenu.get(), true);
    if (!PlayerPrefs::HasKey(Keys::FirstOpen)) {
        // The end of a new profile's first-car flow: off to the city, where the introduction
        // goes on past the first-car offer on the phone.
        BackToMenuFromGarageButton();
        if (GameUiController* ui = GameUiController::instance.get()) {
            ui->OpenGame();
            ui->PhoneOpenButton();
            ui->PhoneMessagesButton();
            const int d = PlayerPrefs::GetInt(Keys::Dialogue);
            // The stored dialogue number may lie outside the list or name an empty slot; then no
            // panel is touched.
            if (d >= 0 && d < static_cast<int>(ui->DialoguePanels.size()) && ui->DialoguePanels[d]) {
                ui->DialoguePanels[d]->StoperMessageBox = nullptr;
                ui->DialoguePanels[d]->StopNewMessage = false;
            }
        }
        // The absence of this key is what marks a new profile, so writing it here makes the branch
        // run once per profile.
        PlayerPrefs::SetInt(Keys::FirstOpen, 1);
    }
    SetGarageSmoke(false);
}

// Only the stored selection changes, since the browsed car is already the one on display.
void GarageController::CarUseButton() {
    PlayerPrefs::SetInt(Keys::SelectedCar, SelectedCarCode);
    PlayerPrefs::SetInt(Keys::RealSelectedCar, SelectedCarCode);
    ButtonClickSound();
    GarageTextChange(true, "STORE");
}

// Drops a car that was only browsed: with car 1 stored and car 3 on display, going back shows car
// 1 again.
void GarageController::BackToMenuFromGarageButton() {
    SetShown(MainMenuPanel.get(), true);
    SetShown(GaragePanel.get(), false);
    SelectedCarCode = StoredCarCode(Keys::SelectedCar);
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->OpenSelectedCar(SelectedCarCode);
    // Comes after SelectedCarCode is restored, because every cosmetic is looked up for that car.
    // The title is set below it for the same reason as in CarChange.
    AllUpgradesChecking();
    ButtonClickSound();
    GarageTextChange(true, "STORE");
}
