/*
 * Maps content fields onto physics components, with one registered function per type. The body,
 * box and sphere functions copy the current values into locals, let the reader overwrite them and
 * hand them to the setters, so a field the reader leaves alone keeps its value. The wheel function
 * reads straight into the wheel's fields.
 */
#include "engine/physics/PhysicsComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Reads one nested friction object straight into the given curve; the wheel's forward and sideways
// curves share this code.
void ReadCurve(FieldReader& r, std::string_view key, WheelFrictionCurve& curve) {
    r.ReadObject(key, [&](FieldReader& c) {
        c.Read("extremumSlip", curve.extremumSlip);
        c.Read("extremumValue", curve.extremumValue);
        c.Read("asymptoteSlip", curve.asymptoteSlip);
        c.Read("asymptoteValue", curve.asymptoteValue);
        c.Read("stiffness", curve.stiffness);
    });
}

} // namespace

void RegisterPhysicsComponentTypes() {
    ComponentTypes::Register<RigidBody>("RigidBody", [](RigidBody& b, FieldReader& r) {
        float mass = b.Mass(), drag = b.Drag(), angularDrag = b.AngularDrag();
        // neverSleep starts at false instead of the body's own state, because only true has an
        // effect below: the field can switch sleeping off but not back on.
        bool gravity = b.UseGravity(), kinematic = b.IsKinematic(), interpolate = b.Interpolate(), neverSleep = false;
        r.Read("mass", mass);
        r.Read("drag", drag);
        r.Read("angularDrag", angularDrag);
        r.Read("useGravity", gravity);
        r.Read("isKinematic", kinematic);
        r.Read("interpolate", interpolate);
        r.Read("neverSleep", neverSleep);
        // The local starts at zero, not at the body's current centre, so the setter may run only
        // when the field is present; otherwise a body without the field would be given a centre at
        // its origin.
        if (r.Has("centerOfMass")) {
            Vec3 com(0.0f);
            r.Read("centerOfMass", com);
            b.SetCenterOfMass(com);
        }
        b.SetMass(mass);
        b.SetDrag(drag);
        b.SetAngularDrag(angularDrag);
        b.SetUseGravity(gravity);
        b.SetIsKinematic(kinematic);
        b.SetInterpolate(interpolate);
        if (neverSleep) b.SetSleepThreshold(RigidBody::kNeverSleep);
    });
    ComponentTypes::Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& r) {
        Vec3 center = c.Center(), size = c.Size();
        bool trigger = c.IsTrigger();
        r.Read("center", center);
        r.Read("size", size);
        r.Read("isTrigger", trigger);
        c.SetCenter(center);
        c.SetSize(size);
        c.SetIsTrigger(trigger);
    });
    ComponentTypes::Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& r) {
        Vec3 center = c.Center();
        float radius = c.Radius();
        bool trigger = c.IsTrigger();
        r.Read("center", center);
        r.Read("radius", radius);
        r.Read("isTrigger", trigger);
        c.SetCenter(center);
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
    });
    ComponentTypes::Register<WheelCollider>("WheelCollider", [](WheelCollider& w, FieldReader& r) {
        r.Read("center", w.center);
        r.Read("radius", w.radius);
        r.Read("suspensionDistance", w.suspensionDistance);
        r.Read("forceAppPointDistance", w.forceAppPointDistance);
        r.Read("mass", w.mass);
        r.Read("wheelDampingRate", w.wheelDampingRate);
        // The spring is an object of its own in the content, so its three values come through the
        // nested reader s, not through r.
        r.ReadObject("suspensionSpring", [&](FieldReader& s) {
            s.Read("spring", w.suspensionSpring.spring);
            s.Read("damper", w.suspensionSpring.damper);
            s.Read("targetPosition", w.suspensionSpring.targetPosition);
        });
        ReadCurve(r, "forwardFriction", w.forwardFriction);
        ReadCurve(r, "sidewaysFriction", w.sidewaysFriction);
        r.Read("groundRay", w.groundRay);
    });
}

} // namespace engine
