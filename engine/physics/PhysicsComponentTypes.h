#pragma once

namespace engine {

// Registers the physics components with ComponentTypes, so content files can describe bodies,
// colliders and wheels:
//   "RigidBody":     mass, drag, angularDrag, useGravity, isKinematic, interpolate, centerOfMass,
//                    neverSleep
//   "BoxCollider":   center, size, isTrigger        "SphereCollider": center, radius, isTrigger
//   "WheelCollider": center, radius, suspensionDistance, forceAppPointDistance, mass,
//                    wheelDampingRate, suspensionSpring {spring, damper, targetPosition},
//                    forwardFriction / sidewaysFriction {extremumSlip, extremumValue,
//                    asymptoteSlip, asymptoteValue, stiffness}
// Calling it again does no harm.
void RegisterPhysicsComponentTypes();

} // namespace engine
