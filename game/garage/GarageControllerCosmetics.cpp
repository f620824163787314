// The cosmetic shop: one panel per kind, previews on tap, equipping what is owned, buying the rest,
// the free colours and the plate, and the refresh that re-applies every stored choice.
#include "game/garage/GarageController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/StoredValues.h"
#include "game/vehicle/CarAssistant.h"

#include <algorithm>
#include <array>

using engine::PlayerPrefs;
namespace Keys = ProfileKeys;

// One row describes one kind of cosmetic through pointers to members, so that a single open,
// select and buy routine serves them all. The pointers name fields of the controller, not objects,
// and are combined with this at each use.
struct GarageController::Cosmetic {
    const char* equippedKey;
    const char* ownedKey;
    void (CarAndUpgrades::*apply)(int);
    // The item last tapped or re-applied. BuyCosmetic takes its item from here.
    int GarageController::*selected;
    // Item i is entry i of the list, or child i of the parent.
    std::vector<engine::Ref<engine::GameObject>> GarageController::*buttonList;
    // Each row sets either this or buttonList and leaves the other null; ItemButton tests the list
    // first.
    engine::Ref<engine::GameObject> GarageController::*buttonParent;
    engine::Ref<engine::GameObject> GarageController::*tick;
    engine::Ref<engine::GameObject> GarageController::*buy;
    // A pointer to the price field and not a fixed number, because the wheel price changes with
    // the wheel tapped.
    int GarageController::*price;
    engine::Ref<engine::GameObject> GarageController::*camera;
    engine::Ref<engine::GameObject> GarageController::*panel;
    // Also names the kind in ItemButton's warning.
    const char* panelTitle;
    const char* selectTitle;
    const char* buyTitle;
    // Passed as the first argument of GarageTextChange after a purchase.
    bool buyTitleWhite;
    bool closedOnSpecialCars; // fixed-look cars do not open this panel
};

namespace {

using GC = GarageController;
// Used as the index into the table in CosmeticKind, so the order here and the order of the rows
// must stay the same. kCosmeticKinds is the count and must remain last.
enum CosmeticKindIndex { kPaint, kSkin, kWheel, kCamber, kSpoiler, kNeon, kWindow, kSmoke, kCosmeticKinds };

// Height shared by the ticks of all kinds; only their x follows the chosen item.
constexpr float kTickY = 80.0f;

int Equipped(const char* key, int car) { return PlayerPrefs::GetInt(Keys::PerCar(key, car)); }

} // namespace

// Returns the row for a kind. The table is built on the first call and shared from then on. The
// index is not range-checked, so kind must be one of the enumerators before kCosmeticKinds.
const GarageController::Cosmetic& GarageController::CosmeticKind(int kind) {
    // A new kind needs its row at the same position as its enumerator. Paint and skin share one
    // camera, and smoke is the one row that stays open to special cars.
    static const std::array<Cosmetic, kCosmeticKinds> kinds = {{
        {Keys::Paint, Keys::BuyedPaint, &CarAndUpgrades::BodyPaint, &GC::SelectedColorIndex, &GC::PaintButtons, nullptr,
         &GC::PaintTik, &GC::PaintBuyButton, &GC::PaintPrice, &GC::CameraPaint, &GC::PaintPanel, "PAINT", "PAINTED",
         "PAINTED", false, true},
        {Keys::Skin, Keys::BuyedSkin, &CarAndUpgrades::SkinSet, &GC::SelectedSkinIndex, nullptr, &GC::SkinButtons,
         &GC::SkinTik, &GC::SkinBuyButton, &GC::SkinPrice, &GC::CameraPaint, &GC::SkinPanel, "SKIN", "SKIN", "PAINTED",
         false, true},
        {Keys::Wheel, Keys::BuyedWheel, &CarAndUpgrades::WheelOpen, &GC::SelectedWheelIndex, nullptr,
         &GC::WheelButtonParent, &GC::WheelTik, &GC::WheelBuyButton, &GC::WheelPrice, &GC::CameraWheel, &GC::WheelPanel,
         "WHEEL", "WHEEL", "BUYED", true, true},
        {Keys::Camber, Keys::BuyedCamber, &CarAndUpgrades::CamberSet, &GC::SelectedCamberIndex, &GC::CamberButtons,
         nullptr, &GC::CamberTik, &GC::CamberBuyButton, &GC::CamberPrice, &GC::CameraCamber, &GC::CamberPanel, "CAMBER",
         "CAMBER", "BUYED", false, true},
        {Keys::Spoiler, Keys::BuyedSpoiler, &CarAndUpgrades::SpoilerOpen, &GC::SelectedSpoilerIndex, nullptr,
         &GC::SpoilerButtons, &GC::SpoilerTik, &GC::SpoilerBuyButton, &GC::SpoilerPrice, &GC::CameraSpoiler,
         &GC::SpoilerPanel, "SPOILER", "SPOILER", "BUYED", false, true},
        {Keys::Neon, Keys::BuyedNeon, &CarAndUpgrades::NeonOpen, &GC::SelectedNeonIndex, &GC::NeonButtons, nullptr,
         &GC::NeonTik, &GC::NeonBuyButton, &GC::NeonPrice, &GC::CameraNeon, &GC::NeonPanel, "NEON", "NEON", "BUYED",
         false, true},
        {Keys::Window, Keys::BuyedWindow, &CarAndUpgrades::WindowPaint, &GC::SelectedWindowIndex, &GC::WindowButtons,
         nullptr, &GC::WindowTik, &GC::WindowBuyButton, &GC::WindowPrice, &GC::CameraWindow, &GC::WindowPanel, "WINDOW",
         "WINDOW", "BUYED", false, true},
        {Keys::Smoke, Keys::BuyedSmoke, &CarAndUpgrades::SmokePaint, &GC::SelectedSmokeIndex, &GC::SmokeButtons, nullptr,
         &GC::SmokeTik, &GC::SmokeBuyButton, &GC::SmokePrice, &GC::CameraSmoke, &GC::SmokePanel, "SMOKE", "SMOKE",
         "BUYED", false, false},
    }};
    return kinds[static_cast<size_t>(kind)];
}

// Finds the button of an item, from the list or from the children of the parent. An index with no
// button logs a warning and gives null, which callers must be ready for.
engine::GameObject* GarageController::ItemButton(int kind, int index) const {
    const Cosmetic& c = CosmeticKind(kind);
    engine::GameObject* button = nullptr;
    if (c.buttonList) {
        const auto& list = this->*c.buttonList;
        if (index >= 0 && index < static_cast<int>(list.size())) button = list[static_cast<size_t>(index)].get();
    } else if (engine::GameObject* parent = (this->*c.buttonParent).get()) {
        if (engine::Transform* child = parent->transform().GetChild(index)) button = &child->gameObject();
    }
    if (!button) engine::Log::Warning("Garage: no ", c.panelTitle, " item button ", index);
    return button;
}

// Asks about the whole hierarchy, so a panel that is itself active under a hidden parent counts as
// hidden.
bool GarageController::PanelShown(int kind) const {
    engine::GameObject* panel = (this->*CosmeticKind(kind).panel).get();
    return panel && panel->ActiveInHierarchy();
}

void GarageController::PlaceTick(int kind, int index) {
    engine::GameObject* tick = (this->*CosmeticKind(kind).tick).get();
    // A hidden panel's layout is not current, so it is placed when it opens. On a shown panel the
    // tick is placed even while hidden: the spoiler's is shown after it is placed.
    if (!tick || !PanelShown(kind)) return;
    engine::GameObject* button = ItemButton(kind, index);
    if (!button) return;
    SyncLayout();
    // A button at x 320 puts the tick at (320, 80, 0), whatever the button's own height.
    tick->transform().SetPosition({button->transform().Position().x, kTickY, 0.0f});
}

void GarageController::SyncLayout() {
    // UI rects follow their parents at the next layout; a panel shown just now must be laid out
    // before its items' places on screen mean anything.
    if (auto* ui = gameObject().engine().GetSystem<engine::UiSystem>()) ui->Layout();
}

// Opens a kind's panel with the tick on the equipped item and the buy button hidden until another
// item is tapped.
void GarageController::OpenCosmeticPanel(int kind) {
    const Cosmetic& c = CosmeticKind(kind);
    // Leaves before anything changes, so on a special car the press has no effect, not even a
    // click sound.
    if (c.closedOnSpecialCars && SelectedCarIsSpecial()) return;
    SetShown(UpgradePanel.get(), false);
    // The panel has to be shown before PlaceTick below, which does nothing while the panel is
    // hidden.
    SetShown((this->*c.panel).get(), true);
    SetCameraTarget(this->*c.camera);
    SetShown((this->*c.buy).get(), false);
    int equipped = Equipped(c.equippedKey, SelectedCarCode);
    // Spoiler 0 gets no tick on opening. The tick may therefore still be hidden from an earlier
    // visit, which is why the other branch shows it again.
    if (kind == kSpoiler && equipped == 0) {
        SetShown(SpoilerTik.get(), false);
    } else {
        PlaceTick(kind, equipped);
        if (kind == kSpoiler) SetShown(SpoilerTik.get(), true);
    }
    ButtonClickSound();
    GarageTextChange(true, c.panelTitle);
    // The smoke keeps running while its panel is open; BackToUpgradeButton turns it off.
    if (kind == kSmoke) SetGarageSmoke(true);
}

// Previews an item on the car and, if it is owned, equips it at once. Tapping an item that is not
// owned shows the buy button and leaves the stored choice alone, so the next AllUpgradesChecking
// brings the old item back. That method also calls this with stored indices while the panels are
// hidden, so nothing here may assume a visible panel.
void GarageController::SelectCosmetic(int kind, int index) {
    const Cosmetic& c = CosmeticKind(kind);
    const int car = SelectedCarCode;
    this->*c.selected = index;
    CarAndUpgrades* applier = CarAndUpgrades::instance.get();
    if (applier) (applier->*c.apply)(index);

    engine::GameObject* buy = (this->*c.buy).get();
    const std::string cover = Keys::PerCar(Keys::PaintOrSkin, car);
    bool equipped = index == Equipped(c.equippedKey, car);
    // Provisional: an owned item that is not equipped yet shows the button here and has it hidden
    // again in the ownership block below.
    SetShown(buy, !equipped);
    // The cover value says which of the two is worn, 0 for paint and 1 for skin. Choosing the
    // equipped paint again while a skin is worn switches back to paint, and the next line does the
    // reverse. This does not ask for an ownership record, so it also works for an equipped item
    // that has none.
    if (equipped && kind == kPaint && PlayerPrefs::GetInt(cover) == 1) PlayerPrefs::SetInt(cover, 0);
    if (equipped && kind == kSkin && PlayerPrefs::GetInt(cover) == 0) PlayerPrefs::SetInt(cover, 1);

    engine::GameObject* button = ItemButton(kind, index);
    if (button && buy && PanelShown(kind)) { // a hidden panel is placed when it opens
        SyncLayout();
        // Only x moves to the tapped item; the button keeps its own height, unlike the tick.
        buy->transform().SetPosition({button->transform().Position().x, buy->transform().Position().y, 0.0f});
    }
    ButtonClickSound();

    if (kind == kWheel) {
        // Puts the stored rim colour on the wheel just previewed. The call stores the same value
        // again, which changes nothing.
        WheelPaintButton(Equipped(Keys::WheelPaint, car));
        // A wheel is premium when its button is one of SpecialWheelButtons, compared by identity.
        // If no button was found it counts as an ordinary wheel.
        bool premium = std::any_of(SpecialWheelButtons.begin(), SpecialWheelButtons.end(),
                                   [&](const auto& b) { return button && b.get() == button; });
        // BuyCosmetic charges this figure, so it must be set on each selection. The label is
        // separate text: a price change has to be made in both lines.
        WheelPrice = premium ? 15000 : 4500;
        if (WheelPriceText) WheelPriceText->text = premium ? "15.000" : "4.500";
        // The free rim colours are offered for ordinary wheels only.
        SetShown(WheelPaintButtonPanel.get(), !premium);
    } else if (kind == kSpoiler) {
        SpoilerPaintButton(Equipped(Keys::SpoilerPaint, car));
    }

    // Owned items are equipped without a further press. Only the exact value 1, as written by
    // BuyCosmetic, counts as owned.
    if (PlayerPrefs::GetInt(Keys::Owned(c.ownedKey, car, index)) == 1) {
        PlayerPrefs::SetInt(Keys::PerCar(c.equippedKey, car), index);
        // Equipping one of paint and skin must also make it the one worn, or the refresh would go
        // on applying the other.
        if (kind == kPaint) PlayerPrefs::SetInt(cover, 0);
        if (kind == kSkin) PlayerPrefs::SetInt(cover, 1);
        SetShown(buy, false);
        PlaceTick(kind, index);
        if (kind == kSpoiler) SetShown(SpoilerTik.get(), true);
    }
    // The title is replaced even when the call comes from a refresh, so callers of
    // AllUpgradesChecking set their own title afterwards.
    GarageTextChange(true, c.selectTitle);
}

// Buys the item last passed to SelectCosmetic and equips it in the same step. Coins equal to the
// price are enough: 15000 coins buy a premium wheel and leave 0, while 14999 open the
// not-enough-coins panel and store nothing.
void GarageController::BuyCosmetic(int kind) {
    const Cosmetic& c = CosmeticKind(kind);
    const int price = this->*c.price;
    if (PlayerPrefs::GetInt(Keys::TotalCoin) < price) {
        SetShown(NotEnoughCoinPanel.get(), true);
    } else {
        const int car = SelectedCarCode, index = this->*c.selected;
        PlayerPrefs::SetInt(Keys::PerCar(c.equippedKey, car), index);
        if (kind == kPaint) PlayerPrefs::SetInt(Keys::PerCar(Keys::PaintOrSkin, car), 0);
        if (kind == kSkin) PlayerPrefs::SetInt(Keys::PerCar(Keys::PaintOrSkin, car), 1);
        // The record is made for this car and this item, so the same item has to be bought
        // separately for another car.
        PlayerPrefs::SetInt(Keys::Owned(c.ownedKey, car, index), 1);
        PlayerPrefs::SetInt(Keys::TotalCoin, PlayerPrefs::GetInt(Keys::TotalCoin) - price);
        CoinControl();
        SetShown((this->*c.buy).get(), false);
        PlaceTick(kind, index);
        if (kind == kSpoiler) SetShown(SpoilerTik.get(), true);
        GarageTextChange(c.buyTitleWhite, c.buyTitle);
    }
    ButtonClickSound();
}

void GarageController::PaintButton() { OpenCosmeticPanel(kPaint); }
void GarageController::SkinButton() { OpenCosmeticPanel(kSkin); }
void GarageController::WheelButton() { OpenCosmeticPanel(kWheel); }
void GarageController::CamberButton() { OpenCosmeticPanel(kCamber); }
void GarageController::SpoilerButton() { OpenCosmeticPanel(kSpoiler); }
void GarageController::NeonButton() { OpenCosmeticPanel(kNeon); }
void GarageController::WindowButton() { OpenCosmeticPanel(kWindow); }
void GarageController::SmokeButton() { OpenCosmeticPanel(kSmoke); }

// The plate has no items, price or tick, so it opens its panel directly without a Cosmetic row,
// and special cars are not turned away.
void GarageController::PlateButton() {
    SetShown(UpgradePanel.get(), false);
    SetShown(PlatePanel.get(), true);
    SetCameraTarget(CameraPlate);
    ButtonClickSound();
    GarageTextChange(true, "PLATE");
}

// The select handlers serve two callers: a tap with a new index, and AllUpgradesChecking with the
// stored one.
void GarageController::ColorSelect(int ColorIndex) { SelectCosmetic(kPaint, ColorIndex); }
void GarageController::SkinSelect(int SkinIndex) { SelectCosmetic(kSkin, SkinIndex); }
void GarageController::WheelSelect(int WheelIndex) { SelectCosmetic(kWheel, WheelIndex); }
void GarageController::CamberSelect(int CamberIndex) { SelectCosmetic(kCamber, CamberIndex); }
void GarageController::SpoilerSelect(int SpoilerIndex) { SelectCosmetic(kSpoiler, SpoilerIndex); }
void GarageController::NeonSelect(int NeonIndex) { SelectCosmetic(kNeon, NeonIndex); }
void GarageController::WindowSelect(int ColorIndex) { SelectCosmetic(kWindow, ColorIndex); }
void GarageController::SmokeSelect(int ColorIndex) { SelectCosmetic(kSmoke, ColorIndex); }

void GarageController::BuyPaintButton() { BuyCosmetic(kPaint); }
void GarageController::BuySkinButton() { BuyCosmetic(kSkin); }
void GarageController::BuyWheelButton() { BuyCosmetic(kWheel); }
void GarageController::BuyCamberButton() { BuyCosmetic(kCamber); }
void GarageController::BuySpoilerButton() { BuyCosmetic(kSpoiler); }
void GarageController::BuyNeonButton() { BuyCosmetic(kNeon); }
void GarageController::BuyWindowButton() { BuyCosmetic(kWindow); }
void GarageController::BuySmokeButton() { BuyCosmetic(kSmoke); }

// Rim colours are free, so the choice is stored at once with no ownership or coin check.
// SelectCosmetic applies it again whenever a wheel is selected.
void GarageController::WheelPaintButton(int WheelPaintIndex) {
    PlayerPrefs::SetInt(Keys::PerCar(Keys::WheelPaint, SelectedCarCode), WheelPaintIndex);
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->WheelPaint(WheelPaintIndex);
}

// Works like WheelPaintButton: free, stored per car, and applied again with each spoiler
// selection.
void GarageController::SpoilerPaintButton(int SpoilerPaintIndex) {
    PlayerPrefs::SetInt(Keys::PerCar(Keys::SpoilerPaint, SelectedCarCode), SpoilerPaintIndex);
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->SpoilerPaint(SpoilerPaintIndex);
}

// Stores and displays the result of PlateText, not the raw input, so the saved plate and the one
// on the car agree. The key carries no car number: one plate serves all cars.
void GarageController::SetPlateCode(engine::InputField& PlateComponent) {
    const std::string plate = PlateText(PlateComponent.Text());
    PlayerPrefs::SetString(Keys::Plate, plate);
    CarAndUpgrades* applier = CarAndUpgrades::instance.get();
    if (applier && applier->PlateText) applier->PlateText->text = plate;
    GarageTextChange(true, "PLATE");
}

// Re-applies every stored choice for SelectedCarCode by going through the select handlers. This
// also resets the selected indices, so a preview that was not bought is dropped. The handlers
// click and change the title as they do for a tap.
void GarageController::AllUpgradesChecking() {
    const int car = SelectedCarCode;
    // Set before the handlers run, so that the applier already holds the right car number when
    // they call it.
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->SelectedCarNo = car;
    // Only the worn one of the two may be selected. Selecting an equipped paint or skin marks it
    // as worn, so calling ColorSelect after SkinSelect would overwrite the player's choice of a
    // skin.
    if (PlayerPrefs::GetInt(Keys::PerCar(Keys::PaintOrSkin, car)) != 0)
        SkinSelect(Equipped(Keys::Skin, car));
    else
        ColorSelect(Equipped(Keys::Paint, car));
    // Also brings back the rim colour and sets the wheel price for the stored wheel.
    WheelSelect(Equipped(Keys::Wheel, car));
    CamberSelect(Equipped(Keys::Camber, car));
    SpoilerSelect(Equipped(Keys::Spoiler, car));
    NeonSelect(Equipped(Keys::Neon, car));
    WindowSelect(Equipped(Keys::Window, car));
    SmokeSelect(Equipped(Keys::Smoke, car));
    if (CarAndUpgrades::instance) CarAndUpgrades::instance->PlateOpen();
    if (CarAssistant::instance) CarAssistant::instance->TuningRefresh();
}
