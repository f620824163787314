#pragma once

namespace engine {

// Registers the vehicle package's components with ComponentTypes under their class names, with
// their fields under their member names: VehicleController (wheels, wheelMounts: {"FL", "FR",
// "RL", "RR"} object paths; chassis; drivetrain: "RearWheels", "FrontWheels", "AllWheels"),
// ChaseCamera (target: the car's path; obstacleMask: a list of layer numbers it ignores, as
// "ignoreLayers"), SkidMarks, TyreSmoke, EngineSound and TouchDriveControls. It registers the
// physics and renderer components too, which a car needs. Calling it again does no harm.
void RegisterVehicleComponentTypes();

} // namespace engine
