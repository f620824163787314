/*
 * Builds the selected car and dresses it with the player's stored choices. Start opens the body
 * first, which sets SelectedCarInfo, and the later steps take positions, scales and the motorcycle
 * flag from it. Paint, skin, window and smoke choices are written into materials, while wheels and
 * spoilers are model instances that are destroyed and replaced on each change. Indexes come from
 * stored preferences and are not trusted: a bad one falls back to entry 0, to no spoiler or to the
 * current camber, so a stale save still gives a usable car.
 */
#include "game/garage/CarAndUpgrades.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text3D.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/GarageController.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/StoredValues.h"
#include "game/scene/RigidParts.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"

#include <string>

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

engine::Ref<CarAndUpgrades> CarAndUpgrades::instance;

namespace {

constexpr int kSkinBase = 8; // the palette entry under a skin

// The key joins the prefix with the car number, so each car keeps its own upgrades.
int StoredInt(const char* prefix, int car) { return PlayerPrefs::GetInt(ProfileKeys::PerCar(prefix, car)); }

// An instance of the named model; null when it is missing or damaged (the registry has logged
// the damage), so a bad file costs the car a part, never the game.
GameObject* InstantiateModel(const std::string& name, Transform* parent) {
    try {
        return engine::AssetRegistry::Default().Instantiate(name, parent);
    } catch (const engine::AssetError&) {
        return nullptr;
    }
}

// An instance of "<folder>/<index>", or of "<folder>/0" (logged) when there is no such model.
GameObject* InstantiateOrFirst(const std::string& folder, int index, Transform* parent, const char* use) {
    // With folder Wheels and index 99, Wheels/99 is tried first, then the warning is logged and
    // Wheels/0 is used. A negative index skips the first try. The result is still null when model
    // 0 cannot be loaded either, so callers must check it.
    if (index >= 0)
        if (GameObject* o = InstantiateModel(folder + "/" + std::to_string(index), parent)) return o;
    engine::Log::Warning("no ", use, " ", index, " (", folder, "/", index, "): using ", use, " 0");
    return InstantiateModel(folder + "/0", parent);
}

} // namespace

void CarAndUpgrades::Awake() { engine::RegisterSingleInstance(instance, this); }

void CarAndUpgrades::Start() {
    // SelectedCar is overwritten from RealSelectedCar before it is read, so another car left under
    // SelectedCar does not carry over into this start.
    PlayerPrefs::SetInt(ProfileKeys::SelectedCar, GarageController::StoredCarCode(ProfileKeys::RealSelectedCar));
    const int car = GarageController::StoredCarCode(ProfileKeys::SelectedCar);
    OpenSelectedCar(car);
    PlateOpen();
    // A nonzero PaintOrSkin selects the skin, zero the plain paint. Only one of the two is
    // applied, because both write the body material's colour and texture.
    if (StoredInt(ProfileKeys::PaintOrSkin, car) != 0) SkinSet(StoredInt(ProfileKeys::Skin, car));
    else BodyPaint(StoredInt(ProfileKeys::Paint, car));
    WheelOpen(StoredInt(ProfileKeys::Wheel, car));
    CamberSet(StoredInt(ProfileKeys::Camber, car));
    SpoilerOpen(StoredInt(ProfileKeys::Spoiler, car));
    NeonOpen(StoredInt(ProfileKeys::Neon, car));
    WindowPaint(StoredInt(ProfileKeys::Window, car));
    SmokePaint(StoredInt(ProfileKeys::Smoke, car));
}

engine::VehicleController* CarAndUpgrades::Controller() const {
    CarAssistant* assistant = CarAssistant::instance.get();
    if (!assistant) return nullptr;
    // Before the assistant's own start-up has attached it, its controller is the one beside it.
    if (assistant->VehicleControl) return assistant->VehicleControl.get();
    return assistant->gameObject().GetComponent<engine::VehicleController>();
}

// The mount of wheel k, counted as front left, front right, rear left, rear right. The index is
// not checked, so k must lie within wheelMounts; null means there is no controller or no mount in
// that place.
Transform* CarAndUpgrades::WheelTransform(int k) const {
    engine::VehicleController* c = Controller();
    GameObject* mount = c ? c->wheelMounts[static_cast<size_t>(k)].get() : nullptr;
    return mount ? &mount->transform() : nullptr;
}

// An empty palette gives white without a warning. Otherwise an index outside the palette is logged
// and becomes 0: with 10 colours, 9 is the last valid index and both 10 and -1 give colour 0.
Vec4 CarAndUpgrades::PaletteColor(int index, const char* use) const {
    if (CarBodyColor.empty()) return Vec4(1.0f);
    if (index < 0 || index >= static_cast<int>(CarBodyColor.size())) {
        engine::Log::Warning("no colour ", index, " in the palette for the ", use, ": using colour 0");
        index = 0;
    }
    return CarBodyColor[static_cast<size_t>(index)];
}

// Replaces the body and everything measured from it. CarBodyObj is set even when the model has no
// CarInfo, so the next call can still destroy that instance. In that case the function returns
// early, and the wheels, chassis and assistant keep the previous car's values.
void CarAndUpgrades::OpenSelectedCar(int carNo) {
    SelectedCarNo = carNo;
    if (CarBodyObj) engine::Destroy(CarBodyObj.get());
    Transform* parent = BodyParent ? &BodyParent->transform() : nullptr;
    GameObject* body = InstantiateModel("Cars/" + std::to_string(carNo), parent);
    CarBodyObj = body;
    SelectedCarInfo = body ? body->GetComponent<CarInfo>() : nullptr;
    if (!SelectedCarInfo) {
        // Nothing to place the wheels, plate and spoiler by: the car stays without a body.
        engine::Log::Error("car ", carNo, " has no model with a CarInfo (Cars/", carNo, ")");
        return;
    }
    // The model root's own placement is overwritten with the figures in CarInfo; the quaternion is
    // the identity, with w first.
    body->transform().SetLocalPosition(SelectedCarInfo->BodyPos);
    body->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    body->transform().SetLocalScale(SelectedCarInfo->BodyScale);
    MergeRigidParts(body->transform(), SelectedCarInfo->ChangingParts());
    WheelTransformSet();
    if (engine::VehicleController* c = Controller()) {
        c->ResizeChassis(SelectedCarInfo->CarColliderScale);
        c->laySkidMarks = !SelectedCarInfo->isMotorcycle;
    }
    // The car assistant's view of this car: its tail lights and chase-camera numbers.
    if (CarAssistant* assistant = CarAssistant::instance.get()) {
        assistant->car.tailLights = SelectedCarInfo->CarLightMesh;
        assistant->car.lightNormal = SelectedCarInfo->LightNormal;
        assistant->car.lightBrake = SelectedCarInfo->LightBrake;
        assistant->car.cameraDistance = SelectedCarInfo->CarCameraDistance;
        assistant->car.cameraHeight = SelectedCarInfo->CarCameraHeight;
    }
}

// Moves the wheel colliders, not the visible wheels, to this car's corners. The order of positions
// must match that of WheelPhysics, and CamberSet relies on the same order. Empty slots are skipped
// and entries past the fourth are ignored.
void CarAndUpgrades::WheelTransformSet() {
    if (!SelectedCarInfo) return;
    const Vec3 positions[4] = {SelectedCarInfo->FLWheelPosition, SelectedCarInfo->FRWheelPosition,
                               SelectedCarInfo->RLWheelPosition, SelectedCarInfo->RRWheelPosition};
    for (size_t k = 0; k < WheelPhysics.size() && k < 4; ++k) {
        if (!WheelPhysics[k]) continue;
        Transform& t = WheelPhysics[k]->transform();
        t.SetLocalPosition(positions[k]);
        t.SetLocalScale(SelectedCarInfo->WheelScale);
    }
}

void CarAndUpgrades::PlateOpen() {
    if (PlateObj && SelectedCarInfo && SelectedCarInfo->PlatePosition) {
        const Transform& at = SelectedCarInfo->PlatePosition->transform();
        // Position and rotation are copied in world space, since the plate need not share a parent
        // with the marker; the scale is copied as a local value. The body must already be placed
        // for the marker to be in the right spot.
        PlateObj->transform().SetPositionAndRotation(at.Position(), at.Rotation());
        PlateObj->transform().SetLocalScale(at.LocalScale());
    }
    if (PlateText) PlateText->text = StoredPlate();
}

void CarAndUpgrades::BodyPaint(int ColorIndex) {
    if (!BodyMaterial) return;
    BodyMaterial->SetColor("_Color", PaletteColor(ColorIndex, "body"));
    // Clears the texture a skin may have left, which would otherwise still show under the new
    // colour.
    BodyMaterial->SetTexture("_MainTex", nullptr);
}

// A skin is a texture over a fixed palette colour, not over the player's own paint. A negative or
// unknown index falls back to skin 0, and SelectedBodySkin is updated even when there is no body
// material to put it on.
void CarAndUpgrades::SkinSet(int SkinIndex) {
    auto skin = SkinIndex >= 0 ? engine::MaterialLibrary::GetTexture("Skins/" + std::to_string(SkinIndex)) : nullptr;
    if (!skin) {
        engine::Log::Warning("no skin ", SkinIndex, " (Skins/", SkinIndex, "): using skin 0");
        skin = engine::MaterialLibrary::GetTexture("Skins/0");
    }
    SelectedBodySkin = skin;
    if (!BodyMaterial) return;
    BodyMaterial->SetColor("_Color", PaletteColor(kSkinBase, "skin base"));
    BodyMaterial->SetTexture("_MainTex", SelectedBodySkin);
}

// Refits all four wheels. A motorcycle gets no wheel models here: its mounts are switched off, and
// they are switched on again when a car with four wheels is opened.
void CarAndUpgrades::WheelOpen(int WheelIndex) {
    const bool motorcycle = SelectedCarInfo && SelectedCarInfo->isMotorcycle;
    for (int k = 0; k < 4; ++k) {
        if (OpenedWheelObject[k]) engine::Destroy(OpenedWheelObject[k].get());
        // Cleared at once, so a missing mount, a motorcycle or a failed load does not leave a
        // reference to the destroyed wheel.
        OpenedWheelObject[k] = nullptr;
        Transform* mount = WheelTransform(k);
        if (mount && motorcycle) {
            mount->gameObject().SetActive(false);
        } else if (mount) {
            GameObject* wheel = InstantiateOrFirst("Wheels", WheelIndex, mount, "wheel");
            mount->gameObject().SetActive(true);
            if (wheel) {
                // Wheels 1 and 3 are on the right; the same model is turned by 180 degrees about
                // the vertical axis there, so its outer face points away from the car.
                const bool right = k == 1 || k == 3;
                wheel->transform().SetLocalPosition(Vec3(0.0f));
                wheel->transform().SetLocalEulerAngles(Vec3(0.0f, right ? 180.0f : 0.0f, 0.0f));
                MergeRigidParts(wheel->transform());
                OpenedWheelObject[k] = wheel;
            }
            if (SelectedCarInfo) mount->SetLocalScale(SelectedCarInfo->WheelScale);
            if (wheel) wheel->transform().SetLocalScale(mount->GetChild(0)->LocalScale());
        }
        // The wheel's effects (skid marks, smoke) on the centre line of a two-wheeler.
        if (engine::VehicleController* c = Controller()) c->RecentreWheelEffects(k, motorcycle);
    }
}

void CarAndUpgrades::WheelPaint(int WheelPaintIndex) {
    if (WheelPaintMaterial) WheelPaintMaterial->SetColor("_Color", PaletteColor(WheelPaintIndex, "wheels"));
}

// An index outside the presets keeps the current CamberValue, which is still applied to the
// wheels. In a preset, x is the camber of the front pair (colliders 0 and 1) and y that of the
// rear. AlignWheels comes last so that it runs with the new angles set.
void CarAndUpgrades::CamberSet(int CamberIndex) {
    if (CamberIndex >= 0 && CamberIndex < static_cast<int>(CamberPresets.size()))
        CamberValue = CamberPresets[static_cast<size_t>(CamberIndex)];
    for (size_t i = 0; i < WheelPhysics.size(); ++i)
        if (WheelPhysics[i]) WheelPhysics[i]->camberAngle = i < 2 ? CamberValue.x : CamberValue.y;
    if (engine::VehicleController* c = Controller()) c->AlignWheels();
}

// Index 0 means no spoiler, so models are numbered one lower than the stored choice: 1 loads
// Spoiler/0 and 3 loads Spoiler/2. A negative or missing one is logged and leaves the car without
// a spoiler, since the old one is already gone.
void CarAndUpgrades::SpoilerOpen(int SpoilerIndex) {
    if (OpenedaSpoilerObject) engine::Destroy(OpenedaSpoilerObject.get());
    OpenedaSpoilerObject = nullptr;
    if (SpoilerIndex == 0 || !SpoilerSpawnPosition) return;
    GameObject* spoiler = SpoilerIndex > 0 ? InstantiateModel("Spoiler/" + std::to_string(SpoilerIndex - 1),
                                                              &SpoilerSpawnPosition->transform())
                                           : nullptr;
    if (!spoiler) {
        engine::Log::Warning("no spoiler ", SpoilerIndex, " (Spoiler/", SpoilerIndex - 1, "): using none");
        return;
    }
    spoiler->transform().SetLocalPosition(Vec3(0.0f));
    spoiler->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    spoiler->transform().SetLocalScale(Vec3(1.0f));
    MergeRigidParts(spoiler->transform());
    OpenedaSpoilerObject = spoiler;
    // The spoiler itself stays at the origin of its spawn point; fitting it to the car is done by
    // moving and scaling the spawn point's parent.
    Transform* mount = SpoilerSpawnPosition->transform().Parent();
    if (!mount || !SelectedCarInfo) return;
    if (SelectedCarInfo->SpoilerPosition) mount->SetPosition(SelectedCarInfo->SpoilerPosition->transform().Position());
    mount->SetLocalScale(SelectedCarInfo->SpoilerScale);
}

void CarAndUpgrades::SpoilerPaint(int SpoilerPaintIndex) {
    if (SpoilerPaintMaterial) SpoilerPaintMaterial->SetColor("_Color", PaletteColor(SpoilerPaintIndex, "spoiler"));
}

void CarAndUpgrades::NeonOpen(int NeonIndex) {
    if (NeonObj.empty()) return;
    // Every underglow is switched off before one is chosen, so at most one is lit afterwards.
    for (auto& neon : NeonObj)
        if (neon) neon->SetActive(false);
    if (NeonIndex < 0 || NeonIndex >= static_cast<int>(NeonObj.size())) {
        engine::Log::Warning("no underglow ", NeonIndex, ": using underglow 0");
        NeonIndex = 0;
    }
    GameObject* shown = NeonObj[static_cast<size_t>(NeonIndex)].get();
    if (!shown) return;
    shown->SetActive(true);
    Transform* mount = shown->transform().Parent();
    if (!mount || !SelectedCarInfo) return;
    mount->SetLocalScale(SelectedCarInfo->NeonScale);
    // Outside the garage view (its canvas not fully shown) the underglow sits 0.1 higher.
    const GameUiController* ui = GameUiController::instance.get();
    // Only an alpha of exactly 1 counts as the garage being shown, so a canvas still fading at 0.9
    // gets the raised position. With no UI controller or no garage canvas the lower garage
    // position is used.
    const bool garageShown = !ui || !ui->GarageCanvas || ui->GarageCanvas->alpha == 1.0f;
    mount->SetLocalPosition(SelectedCarInfo->NeonPosition + Vec3(0.0f, garageShown ? 0.0f : 0.1f, 0.0f));
}

void CarAndUpgrades::WindowPaint(int WindowIndex) {
    if (!WindowMaterial) return;
    Vec4 c = PaletteColor(WindowIndex, "windows");
    // Only the palette entry's red, green and blue are used; alpha is forced to 0 whatever the
    // palette holds.
    WindowMaterial->SetColor("_Color", Vec4(c.r, c.g, c.b, 0.0f));
}

void CarAndUpgrades::SmokePaint(int SmokeIndex) {
    // Smoke is tinted through the emission colour, unlike the paints above, which set _Color.
    if (SmokeMaterial) SmokeMaterial->SetColor("_EmissionColor", PaletteColor(SmokeIndex, "tyre smoke"));
}
