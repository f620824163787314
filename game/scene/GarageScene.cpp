/*
 * Assembles the garage: loads the canvas with its screens, creates the controller, fills it with
 * the catalogue and with references to objects of the showroom and canvas, and makes the item
 * buttons of the cosmetic strips. Layouts and code are tied together by object names, which are
 * looked up through one SceneParts. The order matters: screens are loaded before the lookups, and
 * the catalogue is read before prices are written on labels. Taps reach the controller through a
 * Ref that is tested on each tap.
 */
#include "game/scene/GarageScene.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OrbitCamera.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text3D.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/GarageController.h"
#include "game/profile/StoredValues.h"
#include "game/scene/SceneParts.h"

#include <algorithm>
#include <functional>

using engine::GameObject;
using engine::Ref;

namespace {

// Resource names without folder or extension; the readers below build the full path again only for
// their error messages.
constexpr const char* kCatalogue = "Garage/Catalogue";
constexpr const char* kItems = "CarParts/Items";
// The canvas first, then its screens in drawing order (later ones lie on top).
constexpr const char* kScreens[] = {"GarageMainMenu", "GarageCarBrowser", "GarageModify",  "GarageTuning",
                                    "GaragePaint",    "GarageSkin",       "GarageWheel",   "GarageCamber",
                                    "GarageSpoiler",  "GarageNeon",       "GarageWindow",  "GarageSmoke",
                                    "GaragePlate",    "GarageShop",       "GarageNotEnoughCoins", "GarageLoading"};
// Items derives both the button positions and the width of the strip from this, so the two stay in
// step.
constexpr float kItemPitch = 160.0f;   // item buttons along a strip, centre to centre
constexpr float kSwatchPitch = 146.0f; // free-colour buttons along their row

// The catalogue, prices and pictures. Every list of the catalogue has an entry per car.
void ReadCatalogue(GarageController& g) {
    engine::AssetRegistry& assets = engine::AssetRegistry::Default();
    const engine::Json* data = assets.LoadResourceJson(kCatalogue);
    // Worked out before the null check because the error for a missing file needs it as well.
    std::string file = (assets.Root() / "resources" / (std::string(kCatalogue) + ".json")).generic_string();
    if (!data) throw engine::AssetError("no " + file);
    engine::FieldReader r(*data, file + ": ");
    r.Read("CarName", g.CarName);
    r.Read("CarPrice", g.CarPrice);
    r.Read("CarSpeed", g.CarSpeed);
    r.Read("CarBrake", g.CarBrake);
    r.Read("CarHandling", g.CarHandling);
    r.Read("CarNitro", g.CarNitro);
    r.Read("CarEcu", g.CarEcu);
    // Each list is compared with CarName and reported under its own key: 10 names with 9 brake
    // values fail at "CarBrake". The sizes are taken when this table is made, so the lists must
    // have been read above.
    for (auto [key, size] : {std::pair<const char*, size_t>{"CarPrice", g.CarPrice.size()},
                             {"CarSpeed", g.CarSpeed.size()}, {"CarBrake", g.CarBrake.size()},
                             {"CarHandling", g.CarHandling.size()}, {"CarNitro", g.CarNitro.size()},
                             {"CarEcu", g.CarEcu.size()}})
        if (size != g.CarName.size()) r.Fail(key, "needs one entry per car of CarName");
    // Pointers to the controller's own fields let one loop read every single price. A new price
    // needs a field and a pair here.
    for (auto [key, price] : {std::pair<const char*, int*>{"CarSetupUpgradePrice", &g.CarSetupUpgradePrice},
                              {"PaintPrice", &g.PaintPrice}, {"SkinPrice", &g.SkinPrice},
                              {"CamberPrice", &g.CamberPrice}, {"SpoilerPrice", &g.SpoilerPrice},
                              {"NeonPrice", &g.NeonPrice}, {"WindowPrice", &g.WindowPrice},
                              {"SmokePrice", &g.SmokePrice}})
        r.Read(key, *price);
    r.Read("CarSpeedImages", g.CarSpeedImages);
    r.Read("CarBrakeImages", g.CarBrakeImages);
    r.Read("CarHandlingImages", g.CarHandlingImages);
    r.Read("CarNitroImages", g.CarNitroImages);
    r.Read("CarEcuImages", g.CarEcuImages);
    r.Finish();
}

// What the shop offers of the car parts: how many of each kind, and which wheels are premium.
struct ShopItems {
    int skins = 0, wheels = 0, spoilers = 0;
    std::vector<int> premiumWheels;
};

// The counts for skins, wheels and spoilers set how many buttons BuildGarage makes. Paint, neon
// and camber strips are sized from the applier's lists instead, so those three counts are read and
// dropped.
ShopItems ReadShopItems() {
    engine::AssetRegistry& assets = engine::AssetRegistry::Default();
    const engine::Json* data = assets.LoadResourceJson(kItems);
    std::string file = (assets.Root() / "resources" / (std::string(kItems) + ".json")).generic_string();
    if (!data) throw engine::AssetError("no " + file);
    engine::FieldReader r(*data, file + ": ");
    ShopItems items;
    int colors = 0, neons = 0, cambers = 0; // the applier's own lists count these
    r.Read("colors", colors);
    r.Read("skins", items.skins);
    r.Read("wheels", items.wheels);
    r.Read("premiumWheels", items.premiumWheels);
    r.Read("spoilers", items.spoilers);
    r.Read("neons", neons);
    r.Read("cambers", cambers);
    r.Finish();
    return items;
}

// Swatches are drawn solid, whatever alpha the palette entry carries.
engine::Vec4 Opaque(engine::Vec4 c) { return {c.r, c.g, c.b, 1.0f}; }

// The colour an underglow variant shines with; dark for the one that does not shine.
engine::Vec4 NeonColour(GameObject* neon) {
    auto* renderer = neon ? neon->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    if (!renderer || !renderer->SharedMaterial()) return {0.12f, 0.13f, 0.16f, 1.0f};
    const engine::Material& m = *renderer->SharedMaterial();
    engine::Vec4 glow = m.GetColor("_EmissionColor");
    // A black emission means the material does not glow, so its base colour is used instead.
    engine::Vec4 c = glow.r + glow.g + glow.b > 0 ? glow : m.Color();
    // Dividing by the strongest channel brings the colour to full brightness and keeps its hue:
    // (0.5, 2, 1) becomes (0.25, 1, 0.5). The small floor avoids dividing by zero, and black stays
    // black.
    float peak = std::max({c.r, c.g, c.b, 1e-3f});
    return {c.r / peak, c.g / peak, c.b / peak, 1.0f};
}

void DressSwatch(GameObject& item, engine::Vec4 colour) {
    // Items without a Swatch child are left as they are.
    if (GameObject* s = SceneParts::FindIn(item, "Swatch")) s->GetComponent<engine::Image>()->color = colour;
}

// Fills strips and rows with buttons and attaches handlers and texts to parts by name. It holds
// the one SceneParts over both showroom and canvas, which BuildGarage also uses for its own
// lookups, so a name may lie in either tree.
class Wiring {
public:
    Wiring(GameObject& showroom, GameObject& canvas) {
        parts_.Add(&showroom);
        parts_.Add(&canvas);
    }
    SceneParts& Parts() { return parts_; }

    // Copies of the panel's ItemTemplate in its strip's Content, one per item, named
    // <prefix><index>; each tap runs onTap(index).
    std::vector<Ref<GameObject>> Items(const char* panelName, const char* prefix, int count,
                                       const std::function<void(GameObject&, int)>& dress,
                                       const std::function<void(int)>& onTap) {
        // Returned in index order, so entry i is the button whose tap runs onTap(i).
        std::vector<Ref<GameObject>> items;
        GameObject* panel = parts_.Get(panelName);
        GameObject* templ = panel ? SceneParts::FindIn(*panel, "ItemTemplate") : nullptr;
        GameObject* content = panel ? SceneParts::FindIn(*panel, "Content") : nullptr;
        if (!templ || !content) {
            // Logged rather than thrown: this strip stays empty and the rest of the garage is
            // still built.
            engine::Log::Error(panelName, " has no ItemTemplate and Content");
            return items;
        }
        for (int i = 0; i < count; ++i) {
            GameObject* item = engine::Instantiate(*templ, &content->transform());
            item->SetName(prefix + std::to_string(i));
            // The copy is switched on explicitly, so the template itself may lie inactive in the
            // layout.
            item->SetActive(true);
            auto* rt = item->GetComponent<engine::RectTransform>();
            // Centres start at 80 + 20 = 100 and go on at 260, 420 and so forth, which leaves a
            // margin of 20 before the first button.
            rt->SetAnchoredPosition({kItemPitch * 0.5f + 20.0f + kItemPitch * float(i), 0.0f});
            // The function and the index are copied into the handler, since it runs long after
            // this loop and the caller's arguments are gone.
            item->GetComponent<engine::Button>()->onClick.push_back([onTap, i] { onTap(i); });
            dress(*item, i);
            items.push_back(item);
        }
        // Item i is child i of Content: what else lies there (the tick) goes after the items, on top.
        std::vector<engine::Transform*> others;
        // Collected first and moved afterwards, because SetAsLastSibling reorders the very list
        // this loop walks.
        for (engine::Transform* child : content->transform().Children())
            if (std::none_of(items.begin(), items.end(), [&](const Ref<GameObject>& it) { return it.get() == &child->gameObject(); }))
                others.push_back(child);
        for (engine::Transform* other : others) other->SetAsLastSibling();
        auto* contentRect = content->GetComponent<engine::RectTransform>();
        // Five items give 40 + 800 = 840: the last centre is at 740, its cell ends at 820, and 20
        // remain as the margin on the right. The height is kept.
        contentRect->SetSizeDelta({40.0f + kItemPitch * float(count), contentRect->SizeDelta().y});
        return items;
    }

    // Copies of a free-colour row's SwatchTemplate in its scrolling Swatches, one per palette entry.
    void Swatches(const char* rowName, const char* prefix, const std::vector<engine::Vec4>& palette,
                  const std::function<void(int)>& onTap) {
        GameObject* row = parts_.Get(rowName);
        GameObject* templ = row ? SceneParts::FindIn(*row, "SwatchTemplate") : nullptr;
        GameObject* content = row ? SceneParts::FindIn(*row, "Swatches") : nullptr;
        if (!templ || !content) {
            engine::Log::Error(rowName, " has no SwatchTemplate and Swatches");
            return;
        }
        for (int i = 0; i < int(palette.size()); ++i) {
            GameObject* swatch = engine::Instantiate(*templ, &content->transform());
            swatch->SetName(prefix + std::to_string(i));
            swatch->SetActive(true);
            // Half a pitch in for the first one: the centres are 73, 219, 365 and so on, with no
            // extra margin.
            swatch->GetComponent<engine::RectTransform>()->SetAnchoredPosition({kSwatchPitch * (float(i) + 0.5f), 0.0f});
            DressSwatch(*swatch, Opaque(palette[size_t(i)]));
            swatch->GetComponent<engine::Button>()->onClick.push_back([onTap, i] { onTap(i); });
        }
        auto* rt = content->GetComponent<engine::RectTransform>();
        // Exactly one pitch per colour, so ten colours make the row 1460 wide for scrolling.
        rt->SetSizeDelta({kSwatchPitch * float(palette.size()), rt->SizeDelta().y});
    }

    // Adds to the handlers the button already has. A button that isn't found is passed over.
    void Tap(const char* buttonName, std::function<void()> onTap) {
        if (auto* b = parts_.Get<engine::Button>(buttonName)) b->onClick.push_back(std::move(onTap));
    }
    void Text(const char* labelName, const std::string& text) {
        if (auto* l = parts_.Get<engine::Label>(labelName)) l->text = text;
    }

private:
    SceneParts parts_;
};

// Without a number the Number label is cleared, so no text from the template shows on the copy.
void DressPicture(GameObject& item, const std::string& sprite, const std::string& number = "") {
    if (GameObject* p = SceneParts::FindIn(item, "Picture")) p->GetComponent<engine::Image>()->sprite = sprite;
    if (GameObject* n = SceneParts::FindIn(item, "Number")) n->GetComponent<engine::Label>()->text = number;
}

// The first item of the spoiler and neon lists is "none": it says so instead of showing a picture
// (low in the tile, clear of the tick).
void ShowNone(GameObject& item) {
    // Works for both kinds of item: whichever of the two pictures a template lacks is skipped.
    if (GameObject* label = SceneParts::FindIn(item, "NoneLabel")) label->SetActive(true);
    for (const char* picture : {"Picture", "Swatch"})
        if (GameObject* p = SceneParts::FindIn(item, picture)) p->SetActive(false);
}

// Rounded to whole degrees, halves away from zero: -4.6 gives "-5°" and 2.5 gives "3°".
std::string Degrees(float d) { return std::to_string(int(std::lround(d))) + "\u00B0"; }

} // namespace

// Throws an AssetError when the canvas, the catalogue or the shop items are missing. The returned
// controller belongs to the object created here, so callers must not delete it.
GarageController* BuildGarage(GameObject& showroom, CarAndUpgrades& applier) {
    CarAndUpgrades* car = &applier;

    // The canvas has to exist first, since each screen is loaded as a child of its transform.
    engine::LayoutFile canvasLayout = engine::LayoutFile::Load("Garage");
    GameObject* canvas = canvasLayout.Root();
    if (!canvas) throw engine::AssetError("no garage canvas (assets/ui/Garage.json)");
    for (const char* screen : kScreens) engine::LayoutFile::Load(screen, &canvas->transform());

    GameObject* object = GameObject::Create("GarageController");
    auto* g = object->AddComponent<GarageController>();
    // Read before anything else is wired: the upgrade and cosmetic price labels further down take
    // their numbers from the controller.
    ReadCatalogue(*g);
    const ShopItems shop = ReadShopItems();
    const std::vector<int>& premium = shop.premiumWheels;
    // Copied into each tap handler. Once the controller is destroyed the Ref tests false and a
    // late tap does nothing.
    Ref<GarageController> garage(g);

    Wiring w(showroom, *canvas);
    // The tables below pair a controller field, as a pointer to member, with the name of the
    // object it takes. Names need not match the field: MainCamera takes "MenuCamera". Renaming an
    // object in a layout means changing its name here too.
    SceneParts& p = w.Parts();

    // Screens and the browser.
    for (auto [field, name] :
         {std::pair<Ref<GameObject> GarageController::*, const char*>{&GarageController::MainMenuPanel, "MainMenuPanel"},
          {&GarageController::GaragePanel, "GaragePanel"}, {&GarageController::UpgradePanel, "UpgradePanel"},
          {&GarageController::CarSetupPanel, "CarSetupPanel"}, {&GarageController::PaintPanel, "PaintPanel"},
          {&GarageController::SkinPanel, "SkinPanel"}, {&GarageController::WheelPanel, "WheelPanel"},
          {&GarageController::CamberPanel, "CamberPanel"}, {&GarageController::SpoilerPanel, "SpoilerPanel"},
          {&GarageController::NeonPanel, "NeonPanel"}, {&GarageController::PlatePanel, "PlatePanel"},
          {&GarageController::WindowPanel, "WindowPanel"}, {&GarageController::SmokePanel, "SmokePanel"},
          {&GarageController::ShopPanel, "ShopPanel"}, {&GarageController::NotEnoughCoinPanel, "NotEnoughCoinPanel"},
          {&GarageController::ShopButtonMenu, "ShopButtonMenu"}, {&GarageController::LoadingPanelGarage, "LoadingPanelGarage"},
          {&GarageController::GarageBuyButton, "GarageBuyButton"}, {&GarageController::GarageUseButton, "GarageUseButton"},
          {&GarageController::NewCarCamera, "NewCarCamera"},
          {&GarageController::SmokeEffectForGarageRight, "SmokeEffectForGarageRight"},
          {&GarageController::SmokeEffectForGarageLeft, "SmokeEffectForGarageLeft"},
          {&GarageController::SpeedUpgadeButton, "SpeedUpgadeButton"}, {&GarageController::BrakeUpgadeButton, "BrakeUpgadeButton"},
          {&GarageController::HandlingUpgadeButton, "HandlingUpgadeButton"},
          {&GarageController::NitroUpgadeButton, "NitroUpgadeButton"}, {&GarageController::EcuUpgadeButton, "EcuUpgadeButton"},
          {&GarageController::TuningUpgradeAnimation, "TuningUpgradeAnimation"},
          {&GarageController::WheelPaintButtonPanel, "WheelPaintButtonPanel"}, {&GarageController::MainCamera, "MenuCamera"},
          {&GarageController::CameraMainMenu, "CameraMainMenu"}, {&GarageController::CameraUpgrade, "CameraUpgrade"},
          {&GarageController::CameraCarSetup, "CameraCarSetup"}, {&GarageController::CameraPaint, "CameraPaint"},
          {&GarageController::CameraWheel, "CameraWheel"}, {&GarageController::CameraCamber, "CameraCamber"},
          {&GarageController::CameraSpoiler, "CameraSpoiler"}, {&GarageController::CameraNeon, "CameraNeon"},
          {&GarageController::CameraPlate, "CameraPlate"}, {&GarageController::CameraWindow, "CameraWindow"},
          {&GarageController::CameraSmoke, "CameraSmoke"}})
        g->*field = p.Get(name);
    // Same pattern, but the field takes the Label on the named object rather than the object
    // itself.
    for (auto [field, name] : {std::pair<Ref<engine::Label> GarageController::*, const char*>{&GarageController::CarPriceText, "CarPriceText"},
                               {&GarageController::GarageCarName, "GarageCarName"}, {&GarageController::CoinText, "CoinText"},
                               {&GarageController::SpeedLevelText, "SpeedLevelText"}, {&GarageController::BrakeLevelText, "BrakeLevelText"},
                               {&GarageController::HanlingLevelText, "HanlingLevelText"},
                               {&GarageController::NitroLevelText, "NitroLevelText"}, {&GarageController::EcuLevelText, "EcuLevelText"},
                               {&GarageController::WheelPriceText, "WheelPriceText"}})
        g->*field = p.Get<engine::Label>(name);
    for (auto [field, name] :
         {std::pair<Ref<engine::Image> GarageController::*, const char*>{&GarageController::GarageCarSpeed, "GarageCarSpeed"},
          {&GarageController::GarageCarBrake, "GarageCarBrake"}, {&GarageController::GarageCarHanling, "GarageCarHanling"},
          {&GarageController::UpgradeCarSpeed, "UpgradeCarSpeed"}, {&GarageController::UpgradeCarBrake, "UpgradeCarBrake"},
          {&GarageController::UpgradeCarHanling, "UpgradeCarHanling"}, {&GarageController::UpgradeCarNitro, "UpgradeCarNitro"},
          {&GarageController::UpgradeCarEcu, "UpgradeCarEcu"}, {&GarageController::UpgradedPartImage, "UpgradedPartImage"}})
        g->*field = p.Get<engine::Image>(name);
    // The 3D text lies in the tree under the named object, hence the search through its children.
    // If the title isn't found, the field stays empty.
    for (auto [field, name] :
         {std::pair<Ref<engine::Text3D> GarageController::*, const char*>{&GarageController::GarageTitleText_White, "GarageTitleWhite"},
          {&GarageController::GarageTitleText_Green, "GarageTitleGreen"}})
        if (GameObject* title = p.Get(name)) g->*field = title->GetComponentInChildren<engine::Text3D>(true);
    // The same object as MainCamera above, held here by its orbit component.
    g->GarageOrbitCamera = p.Get<engine::OrbitCamera>("MenuCamera");
    // The field gets the mark inside the button, its "Active" child, and not the button.
    for (auto [field, button] : {std::pair<Ref<GameObject> GarageController::*, const char*>{&GarageController::PoliceModeOnMark, "PoliceModeOnButton"},
                                 {&GarageController::PoliceModeOffMark, "PoliceModeOffButton"}})
        if (GameObject* b = p.Get(button)) g->*field = SceneParts::FindIn(*b, "Active");

    // Level markers and the lock images of the hub.
    for (auto [field, kind] : {std::pair<std::vector<Ref<GameObject>> GarageController::*, const char*>{&GarageController::SpeedUpgradeLevel, "Speed"},
                               {&GarageController::BrakeUpgradeLevel, "Brake"}, {&GarageController::HandlingUpgradeLevel, "Handling"},
                               {&GarageController::NitroUpgradeLevel, "Nitro"}, {&GarageController::EcuUpgradeLevel, "Ecu"}})
        for (int m = 0; m < 5; ++m) (g->*field).push_back(p.Get(std::string(kind) + "Level" + std::to_string(m)));
    // The order fixes the positions in UpgradeLockImages, from 0 for paint to 6 for window. A lock
    // that isn't found still takes its place as an empty entry, so the later ones don't shift.
    for (const char* lock : {"LockPaint", "LockSkin", "LockWheel", "LockCamber", "LockSpoiler", "LockNeon", "LockWindow"})
        g->UpgradeLockImages.push_back(p.Get(lock));

    // Ticks and buy buttons of the cosmetic kinds.
    for (auto [tick, buy, kind] :
         {std::tuple<Ref<GameObject> GarageController::*, Ref<GameObject> GarageController::*, const char*>{
              &GarageController::PaintTik, &GarageController::PaintBuyButton, "Paint"},
          {&GarageController::SkinTik, &GarageController::SkinBuyButton, "Skin"},
          {&GarageController::WheelTik, &GarageController::WheelBuyButton, "Wheel"},
          {&GarageController::CamberTik, &GarageController::CamberBuyButton, "Camber"},
          {&GarageController::SpoilerTik, &GarageController::SpoilerBuyButton, "Spoiler"},
          {&GarageController::NeonTik, &GarageController::NeonBuyButton, "Neon"},
          {&GarageController::WindowTik, &GarageController::WindowBuyButton, "Window"},
          {&GarageController::SmokeTik, &GarageController::SmokeBuyButton, "Smoke"}}) {
        // Names are put together from the kind: "Paint" looks for "PaintTik" and "PaintBuyButton",
        // so the screens have to keep to this spelling.
        g->*tick = p.Get(std::string(kind) + "Tik");
        g->*buy = p.Get(std::string(kind) + "BuyButton");
    }

    // The item buttons: one per entry of the applier's lists.
    const std::vector<engine::Vec4>& palette = car->CarBodyColor;
    // Paint, window and smoke strips all show this palette, so index i stands for the same colour
    // in each.
    const int colours = int(palette.size());
    // Capturing by reference is fine for the dress functions, which run only inside Items. The tap
    // functions are stored in the buttons and so capture nothing but a copy of the Ref.
    auto swatch = [&](GameObject& item, int i) { DressSwatch(item, Opaque(palette[size_t(i)])); };
    g->PaintButtons = w.Items("PaintPanel", "PaintItem", colours, swatch, [garage](int i) { if (garage) garage->ColorSelect(i); });
    g->WindowButtons = w.Items("WindowPanel", "WindowItem", colours, [&](GameObject& item, int i) {
        engine::Vec4 c = palette[size_t(i)];
        // Each channel is dimmed and shifted towards blue: white becomes (0.65, 0.67, 0.71) and
        // black (0.1, 0.12, 0.16), so even black stays visible on its button.
        DressSwatch(item, {c.r * 0.55f + 0.1f, c.g * 0.55f + 0.12f, c.b * 0.55f + 0.16f, 1.0f}); // as seen through glass
    }, [garage](int i) { if (garage) garage->WindowSelect(i); });
    g->SmokeButtons = w.Items("SmokePanel", "SmokeItem", colours, swatch, [garage](int i) { if (garage) garage->SmokeSelect(i); });
    g->NeonButtons = w.Items("NeonPanel", "NeonItem", int(car->NeonObj.size()), [&](GameObject& item, int i) {
        DressSwatch(item, NeonColour(car->NeonObj[size_t(i)].get()));
        // Hides the swatch that was just coloured, so item 0 reads as "none" although NeonObj has
        // an entry for it.
        if (i == 0) ShowNone(item);
    }, [garage](int i) { if (garage) garage->NeonSelect(i); });
    g->CamberButtons = w.Items("CamberPanel", "CamberItem", int(car->CamberPresets.size()), [&](GameObject& item, int i) {
        engine::Vec2 preset = car->CamberPresets[size_t(i)];
        // The caption gives both values of the preset: (-3, -5) shows as "-3°/-5°". The picture is
        // chosen by the index, so reordering the presets calls for reordering the pictures.
        DressPicture(item, "UI/Camber/" + std::to_string(i), Degrees(preset.x) + "/" + Degrees(preset.y));
    }, [garage](int i) { if (garage) garage->CamberSelect(i); });
    // Skins and wheels show their own pictures (citydrive-carviewer --thumbnails); premium wheels on gold.
    w.Items("SkinPanel", "SkinItem", shop.skins, [](GameObject& item, int i) {
        // The number is left out, so the picture alone tells the skins apart.
        DressPicture(item, "Thumbnails/Skins/" + std::to_string(i));
    }, [garage](int i) { if (garage) garage->SkinSelect(i); });
    // Kept in a local list because the premium wheels are picked out of it by index below.
    std::vector<Ref<GameObject>> wheels = w.Items("WheelPanel", "WheelItem", shop.wheels, [&](GameObject& item, int i) {
        DressPicture(item, "Thumbnails/Wheels/" + std::to_string(i));
        // Wheels that aren't premium keep the background colour of the template.
        if (std::find(premium.begin(), premium.end(), i) != premium.end())
            item.GetComponent<engine::Image>()->color = {0.45f, 0.35f, 0.12f, 1.0f};
    }, [garage](int i) { if (garage) garage->WheelSelect(i); });
    // The spoiler list starts with "no spoiler".
    w.Items("SpoilerPanel", "SpoilerItem", shop.spoilers, [](GameObject& item, int i) {
        // All spoilers share one icon, so the number is what tells them apart; item 0 gets none.
        DressPicture(item, "UI/Icons/Spoiler", i == 0 ? "" : std::to_string(i));
        if (i == 0) ShowNone(item);
    }, [garage](int i) { if (garage) garage->SpoilerSelect(i); });
    // For these three strips the controller gets the Content object instead of a list of buttons.
    // Items has put button i at child i, so a child index there is also an item index.
    g->SkinButtons = p.Find("SkinPanel") ? SceneParts::FindIn(*p.Find("SkinPanel"), "Content") : nullptr;
    g->WheelButtonParent = p.Find("WheelPanel") ? SceneParts::FindIn(*p.Find("WheelPanel"), "Content") : nullptr;
    g->SpoilerButtons = p.Find("SpoilerPanel") ? SceneParts::FindIn(*p.Find("SpoilerPanel"), "Content") : nullptr;
    // Indices come from a content file, so those outside the strip are dropped: with 20 wheels, 20
    // or -1 is ignored. If the strip could not be made the list is empty and nothing is added.
    for (int index : premium)
        if (index >= 0 && index < int(wheels.size())) g->SpecialWheelButtons.push_back(wheels[size_t(index)]);
    // Both rows use the body palette, so the index passed on is a position in CarBodyColor.
    w.Swatches("WheelPaintButtonPanel", "WheelPaint", palette, [garage](int i) { if (garage) garage->WheelPaintButton(i); });
    w.Swatches("SpoilerPaintButtonPanel", "SpoilerPaint", palette, [garage](int i) { if (garage) garage->SpoilerPaintButton(i); });

    // Buttons that take a value, prices on the buy buttons, the plate field.
    w.Tap("CarLeftButton", [garage] { if (garage) garage->CarChange(true); });
    w.Tap("CarRightButton", [garage] { if (garage) garage->CarChange(false); });
    // The five upgrades share one price. "UpgadeButton" is spelled as in the controller's fields
    // and has to match the object names in the layout.
    for (const char* kind : {"Speed", "Brake", "Handling", "Nitro", "Ecu"})
        if (GameObject* button = p.Get(std::string(kind) + "UpgadeButton"))
            if (GameObject* price = SceneParts::FindIn(*button, "Price"))
                price->GetComponent<engine::Label>()->text = engine::FormatGrouped(g->CarSetupUpgradePrice);
    // The prices are copied as text at this point; changing a price field later does not change
    // its label.
    for (auto [label, price] : {std::pair<const char*, int>{"PaintPriceText", g->PaintPrice}, {"SkinPriceText", g->SkinPrice},
                                {"CamberPriceText", g->CamberPrice}, {"SpoilerPriceText", g->SpoilerPrice},
                                {"NeonPriceText", g->NeonPrice}, {"WindowPriceText", g->WindowPrice},
                                {"SmokePriceText", g->SmokePrice}})
        w.Text(label, engine::FormatGrouped(price));
    if (auto* field = p.Get<engine::InputField>("PlateInput")) {
        field->characterLimit = kPlateLength; // no more than the plate shows
        // The handlers outlive this block and test both the controller and the field before use.
        Ref<engine::InputField> plate(field);
        w.Tap("PlateOkButton", [garage, plate] { if (garage && plate) garage->SetPlateCode(*plate); });
        // The plate is set when editing ends as well as by the OK button, so one change may pass
        // through SetPlateCode twice with the same text.
        field->onEndEdit.push_back([garage, plate](const std::string&) { if (garage && plate) garage->SetPlateCode(*plate); });
    }

    // The click.
    g->GarageMainAudioSources = object->AddComponent<engine::AudioSource>();
    g->ButtonClick = engine::SoundSynth::Make("Click");

    // Has to stay after the last lookup, so that names missed anywhere above are covered by this
    // one report.
    p.ReportMissing("the garage scene");
    return g;
}
