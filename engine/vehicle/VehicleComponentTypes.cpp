/*
 * Connects the vehicle components to the data they are loaded from. RegisterVehicleComponentTypes
 * pairs each type name with a reader, and the reader copies named fields from a FieldReader into
 * the component's public members. The two longest readers are functions of their own and the
 * others are lambdas at the registration. A field added to a component can be set from data once
 * its reader has a line for it.
 */
#include "engine/vehicle/VehicleComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/SkidMarks.h"
#include "engine/vehicle/TouchDriveControls.h"
#include "engine/vehicle/TyreSmoke.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

namespace {

// The position of a name is the wheel's index in the controller's arrays, so "RL" is 2.
// VehicleController steers indices 0 and 1 and treats 2 and 3 as the rear, so this order must not
// change.
constexpr const char* kWheelNames[VehicleController::kWheels] = {"FL", "FR", "RL", "RR"};

void ReadController(VehicleController& c, FieldReader& r) {
    r.ReadObject("wheels", [&](FieldReader& w) {
        for (int i = 0; i < VehicleController::kWheels; ++i) w.ReadRef(kWheelNames[i], c.wheels[static_cast<size_t>(i)]);
    });
    r.ReadObject("wheelMounts", [&](FieldReader& w) {
        // The mounts are GameObject references and go through Read, while the wheels above are
        // component references and go through ReadRef.
        for (int i = 0; i < VehicleController::kWheels; ++i) w.Read(kWheelNames[i], c.wheelMounts[static_cast<size_t>(i)]);
    });
    r.Read("chassis", c.chassis);
    r.Read("maxEngineTorque", c.maxEngineTorque);
    // The points must be in ascending order of x, because CurveAt takes the first point that
    // reaches the engine's speed as the end of its segment.
    r.Read("torqueCurve", c.torqueCurve);
    r.Read("idleRpm", c.idleRpm);
    r.Read("maxRpm", c.maxRpm);
    // The first entry is first gear, as GearRatio looks up gear - 1. The list's length is the
    // number of forward gears.
    r.Read("gearRatios", c.gearRatios);
    r.Read("reverseRatio", c.reverseRatio);
    r.Read("finalDriveRatio", c.finalDriveRatio);
    r.Read("shiftUpRpm", c.shiftUpRpm);
    r.Read("shiftDownRpm", c.shiftDownRpm);
    r.Read("shiftTime", c.shiftTime);
    // The strings are the spellings used in the data; the value decides in
    // VehicleController::Driven which wheels get torque.
    r.ReadEnum("drivetrain", c.drivetrain,
               {{"RearWheels", VehicleController::Drivetrain::RearWheels},
                {"FrontWheels", VehicleController::Drivetrain::FrontWheels},
                {"AllWheels", VehicleController::Drivetrain::AllWheels}});
    r.Read("tractionSlip", c.tractionSlip);
    r.Read("brakeTorque", c.brakeTorque);
    r.Read("handbrakeTorque", c.handbrakeTorque);
    r.Read("lowSpeedSteerAngle", c.lowSpeedSteerAngle);
    r.Read("highSpeedSteerAngle", c.highSpeedSteerAngle);
    r.Read("highSpeedSteerAngleAtSpeed", c.highSpeedSteerAngleAtSpeed);
    r.Read("steeringSensitivity", c.steeringSensitivity);
    r.Read("counterSteer", c.counterSteer);
    r.Read("nitro", c.nitro);
    r.Read("nitroBurnRate", c.nitroBurnRate);
    r.Read("nitroRefillRate", c.nitroRefillRate);
    r.Read("nitroTorqueFactor", c.nitroTorqueFactor);
    r.Read("driftSlipAngle", c.driftSlipAngle);
    r.Read("driftMinSpeed", c.driftMinSpeed);
    r.Read("playerControlled", c.playerControlled);
    r.Read("backfireTime", c.backfireTime);
    r.Read("laySkidMarks", c.laySkidMarks);
}

void ReadCamera(ChaseCamera& c, FieldReader& r) {
    r.ReadRef("target", c.target);
    r.Read("distance", c.distance);
    r.Read("height", c.height);
    r.Read("lateralOffset", c.lateralOffset);
    r.Read("verticalOffset", c.verticalOffset);
    r.Read("rotationDamping", c.rotationDamping);
    r.Read("maximumTilt", c.maximumTilt);
    r.Read("maximumDistanceOffset", c.maximumDistanceOffset);
    r.Read("heightDamping", c.heightDamping);
    r.Read("lookHeight", c.lookHeight);
    r.Read("groundClearance", c.groundClearance);
    r.Read("freeLook", c.freeLook);
    r.Read("recentre", c.recentre);
    r.Read("lookDegreesPerUnit", c.lookDegreesPerUnit);
    r.Read("minLookPitch", c.minLookPitch);
    r.Read("maxLookPitch", c.maxLookPitch);
    r.Read("recentreRate", c.recentreRate);
    r.Read("shotBlend", c.shotBlend);
    // Layer numbers arrive as floats. The range test keeps the shift inside 32 bits, and the cast
    // drops a fraction, so 8.5 means layer 8. Each listed layer clears its bit in the obstacleMask
    // the camera already has; naming one twice changes nothing more.
    std::vector<float> ignored;
    r.Read("ignoreLayers", ignored);
    for (float layer : ignored)
        if (layer >= 0.0f && layer < 32.0f) c.obstacleMask &= ~(LayerMask{1} << static_cast<int>(layer));
    // This list works the other way round: it adds layers to insideMask, so layer 3 sets the bit
    // with value 8. The two masks are separate, and a layer may appear in both lists.
    std::vector<float> inside;
    r.Read("insideLayers", inside);
    for (float layer : inside)
        if (layer >= 0.0f && layer < 32.0f) c.insideMask |= LayerMask{1} << static_cast<int>(layer);
}

} // namespace

void RegisterVehicleComponentTypes() {
    RegisterPhysicsComponentTypes();
    RegisterRenderComponentTypes();
    ComponentTypes::Register<VehicleController>("VehicleController", ReadController);
    ComponentTypes::Register<ChaseCamera>("ChaseCamera", ReadCamera);
    ComponentTypes::Register<SkidMarks>("SkidMarks", [](SkidMarks& s, FieldReader& r) {
        r.Read("sidewaysSlip", s.sidewaysSlip);
        r.Read("forwardSlip", s.forwardSlip);
        r.Read("minSpeed", s.minSpeed);
        r.Read("width", s.width);
        r.Read("spacing", s.spacing);
        r.Read("maxGap", s.maxGap);
        r.Read("minGroundUp", s.minGroundUp);
        r.Read("maxPoints", s.maxPoints);
        r.Read("maxMarks", s.maxMarks);
        r.Read("color", s.color);
    });
    // startSlip and fullSlip are the two ends of the ramp in TyreSmoke::FixedUpdate. minSpeed is
    // in m/s here, unlike the controller's driftMinSpeed, which is in km/h.
    ComponentTypes::Register<TyreSmoke>("TyreSmoke", [](TyreSmoke& t, FieldReader& r) {
        r.Read("startSlip", t.startSlip);
        r.Read("fullSlip", t.fullSlip);
        r.Read("maxRate", t.maxRate);
        r.Read("minSpeed", t.minSpeed);
    });
    ComponentTypes::Register<EngineSound>("EngineSound", [](EngineSound& e, FieldReader& r) {
        r.Read("minPitch", e.minPitch);
        r.Read("maxPitch", e.maxPitch);
        r.Read("idleVolume", e.idleVolume);
        r.Read("fullVolume", e.fullVolume);
    });
    ComponentTypes::Register<TouchDriveControls>("TouchDriveControls", [](TouchDriveControls& t, FieldReader& r) {
        r.Read("left", t.left);
        r.Read("right", t.right);
        r.Read("steeringWheel", t.steeringWheel);
        r.Read("gas", t.gas);
        r.Read("gasFull", t.gasFull);
        r.Read("brake", t.brake);
        r.Read("handbrake", t.handbrake);
        r.Read("nitro", t.nitro);
        // This is the name of the stored preference, not the setting itself.
        r.Read("dosedGasKey", t.dosedGasKey);
        r.Read("maxWheelAngle", t.maxWheelAngle);
        r.Read("wheelReturnSpeed", t.wheelReturnSpeed);
        r.Read("tiltFullLock", t.tiltFullLock);
        r.Read("dosedGasMinimum", t.dosedGasMinimum);
    });
}

} // namespace engine
