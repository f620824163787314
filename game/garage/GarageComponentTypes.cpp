/*
 * Tells the component loader how to fill a CarInfo from a content file, matching each key to the
 * field of the same name. Object references, a renderer reference and material names go through
 * different read calls, and the materials are resolved by name in the material library.
 */
#include "game/garage/GarageComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/CarInfo.h"

namespace {

// An empty name leaves the field as it was, so a car may do without these materials; a name the
// library does not know is reported as a failure.
void ReadMaterial(engine::FieldReader& r, std::string_view key, std::shared_ptr<engine::Material>& out) {
    std::string name;
    r.Read(key, name);
    if (name.empty()) return;
    out = engine::MaterialLibrary::Get(name);
    if (!out) r.Fail(key, "no material '" + name + "'");
}

} // namespace

void RegisterGarageComponentTypes() {
    // The keys are the spelling used in content files, "LimousinePassanger" included, so renaming
    // one here means changing the car models as well.
    engine::ComponentTypes::Register<CarInfo>("CarInfo", [](CarInfo& c, engine::FieldReader& r) {
        r.Read("BodyPos", c.BodyPos);
        r.Read("BodyScale", c.BodyScale);
        r.Read("SpoilerPosition", c.SpoilerPosition);
        r.Read("PlatePosition", c.PlatePosition);
        r.Read("FlameParent", c.FlameParent);
        r.Read("ExhaustFlame", c.ExhaustFlame);
        r.Read("NitroFlame", c.NitroFlame);
        r.Read("SpoilerScale", c.SpoilerScale);
        r.Read("FRWheelPosition", c.FRWheelPosition);
        r.Read("FLWheelPosition", c.FLWheelPosition);
        r.Read("RRWheelPosition", c.RRWheelPosition);
        r.Read("RLWheelPosition", c.RLWheelPosition);
        r.Read("WheelScale", c.WheelScale);
        r.Read("NeonPosition", c.NeonPosition);
        r.Read("NeonScale", c.NeonScale);
        r.Read("isSpecialCar", c.isSpecialCar);
        r.ReadRef("CarLightMesh", c.CarLightMesh);
        ReadMaterial(r, "LightNormal", c.LightNormal);
        ReadMaterial(r, "LightBrake", c.LightBrake);
        r.Read("isMotorcycle", c.isMotorcycle);
        r.Read("CarColliderScale", c.CarColliderScale);
        r.Read("MotoWheel1", c.MotoWheel1);
        r.Read("MotoWheel2", c.MotoWheel2);
        r.Read("MotorRider", c.MotorRider);
        r.Read("TruckTrailer", c.TruckTrailer);
        r.Read("LimousinePassanger", c.LimousinePassanger);
        r.Read("MotorPassangerRider", c.MotorPassangerRider);
        // A loaded value counts as time already walked: 2 leaves 5 of the passenger's 7 seconds.
        r.Read("PassengerInCarTimer", c.PassengerInCarTimer);
        r.Read("CarCameraDistance", c.CarCameraDistance);
        r.Read("CarCameraHeight", c.CarCameraHeight);
    });
}
