/*
 * Connects the field names used in content to the members of four car components. Each
 * registration pairs a type name with a function that reads the fields straight into the
 * component, so renaming a string here cuts off content that uses the old name. BuildPlayerCar
 * calls this before it builds the rig.
 */
#include "game/vehicle/CarComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleComponentTypes.h"
#include "game/vehicle/AntiRollBar.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/FloatingOrigin.h"
#include "game/vehicle/WheelAngleAssist.h"

using engine::ComponentTypes;
using engine::FieldReader;

void RegisterCarComponentTypes() {
    engine::RegisterVehicleComponentTypes();
    ComponentTypes::Register<CarAssistant>("CarAssistant", [](CarAssistant& a, FieldReader& r) {
        r.Read("BendForce", a.BendForce);
        r.Read("BendForceCurrentValue", a.BendForceCurrentValue);
        r.Read("DriftMode", a.DriftMode);
        r.Read("CarSunLight", a.CarSunLight);
        // These three stand beside the other fields in the content but land in the nested CarData.
        // Its two light materials have no field here; DressStandIn sets them.
        r.Read("cameraHeight", a.car.cameraHeight);
        r.Read("cameraDistance", a.car.cameraDistance);
        r.ReadRef("tailLights", a.car.tailLights);
        r.Read("DriftParticle", a.DriftParticle);
        r.Read("DriftParticleFinal", a.DriftParticleFinal);
    });
    ComponentTypes::Register<AntiRollBar>("AntiRollBar", [](AntiRollBar& b, FieldReader& r) {
        r.ReadRef("WheelL", b.WheelL);
        r.ReadRef("WheelR", b.WheelR);
        r.Read("AntiRoll", b.AntiRoll);
    });
    ComponentTypes::Register<WheelAngleAssist>("WheelAngleAssist",
                                               [](WheelAngleAssist& w, FieldReader& r) { r.Read("LookTarget", w.LookTarget); });
    ComponentTypes::Register<FloatingOrigin>("FloatingOrigin", [](FloatingOrigin& f, FieldReader& r) {
        r.Read("threshold", f.threshold);
        r.Read("physicsThreshold", f.physicsThreshold);
    });
}
