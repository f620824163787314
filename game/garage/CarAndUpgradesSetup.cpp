/*
 * Builds the appearance component of a player car rig from two sources: the rig's own child
 * objects, found by path, and a JSON resource with colours, presets, material names and model
 * names. The rig's parts are looked up first because the underglow and plate models are
 * instantiated under mounts found there. A part absent from the rig only costs a log entry, while
 * an absent resource file ends the set-up with an exception.
 */
#include "game/garage/CarAndUpgradesSetup.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Text3D.h"
#include "game/garage/CarAndUpgrades.h"

#include <string>

using engine::FieldReader;
using engine::GameObject;

namespace {

constexpr const char* kAppearance = "CarParts/Appearance";

// Null means the path was not found under the rig; the error is logged here, so callers need only
// cope with the null.
GameObject* Part(GameObject& rig, const char* path) {
    engine::Transform* t = rig.transform().Find(path);
    if (!t) engine::Log::Error("the player car '", rig.Name(), "' has no '", path, "'");
    return t ? &t->gameObject() : nullptr;
}

// An empty name is looked up like any other instead of being skipped, so these shared materials
// are not treated as optional.
std::shared_ptr<engine::Material> ReadMaterial(FieldReader& r, std::string_view key) {
    std::string name;
    r.Read(key, name);
    auto material = engine::MaterialLibrary::Get(name);
    if (!material) r.Fail(key, "no material '" + name + "'");
    return material;
}

// Callers use the result without a null check and so rely on r.Fail throwing for an unknown model.
// A null parent, from a rig without the mount, is passed on as no parent.
GameObject* ReadTemplate(FieldReader& r, const std::string& name, GameObject* parent, std::string_view key) {
    GameObject* o = engine::AssetRegistry::Default().Instantiate(name, parent ? &parent->transform() : nullptr);
    if (!o) r.Fail(key, "no model '" + name + "'");
    return o;
}

} // namespace

CarAndUpgrades* AttachCarAndUpgrades(GameObject& rig) {
    auto* c = rig.AddComponent<CarAndUpgrades>();
    c->BodyParent = Part(rig, "BodyMount");
    // A wheel's place in WheelPhysics is its number, so a missing one still pushes a null: without
    // "WheelFR" slot 1 is null and "WheelRL" stays at 2.
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        GameObject* o = Part(rig, wheel);
        c->WheelPhysics.push_back(o ? o->GetComponent<engine::WheelCollider>() : nullptr);
    }
    c->SpoilerSpawnPosition = Part(rig, "SpoilerMount/SpoilerSpawnPosition");
    GameObject* neonMount = Part(rig, "NeonMount");
    GameObject* plateMount = Part(rig, "PlateMount");

    const engine::Json* data = engine::AssetRegistry::Default().LoadResourceJson(kAppearance);
    if (!data) throw engine::AssetError(std::string("no ") + kAppearance + ".json in the asset folder");
    FieldReader r(*data, (engine::AssetRegistry::Default().Root() / "resources").generic_string() + "/" + kAppearance +
                             ".json: ");
    r.Read("CarBodyColor", c->CarBodyColor);
    r.Read("CamberPresets", c->CamberPresets);
    c->BodyMaterial = ReadMaterial(r, "BodyMaterial");
    c->WindowMaterial = ReadMaterial(r, "WindowMaterial");
    c->SmokeMaterial = ReadMaterial(r, "SmokeMaterial");
    c->WheelPaintMaterial = ReadMaterial(r, "WheelPaintMaterial");
    c->SpoilerPaintMaterial = ReadMaterial(r, "SpoilerPaintMaterial");
    std::vector<std::string> neon;
    r.Read("NeonObj", neon);
    for (const std::string& name : neon) {
        GameObject* o = ReadTemplate(r, name, neonMount, "NeonObj");
        // Each variant starts hidden, and its place in the JSON list becomes its index in NeonObj.
        o->SetActive(false);
        c->NeonObj.push_back(o);
    }
    std::string plate;
    r.Read("PlateObj", plate);
    // An empty name means no plate: PlateObj and PlateText then stay unset.
    if (!plate.empty()) {
        GameObject* o = ReadTemplate(r, plate, plateMount, "PlateObj");
        c->PlateObj = o;
        c->PlateText = o->GetComponentInChildren<engine::Text3D>(true);
    }
    r.Finish();
    return c;
}
