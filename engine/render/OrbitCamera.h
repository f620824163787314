#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// A camera rig that circles its object around a point and looks at it: it drifts round slowly
// on its own, and a finger (or the mouse) dragged across the screen where no UI element takes the
// touch turns it. When it is switched on it starts from wherever the object is, so a camera that
// glided somewhere else is picked up without a jump and eases back to the rig's own distance and
// height.
class OrbitCamera : public Component {
public:
    // The point circled: pivot in the target's space (a car, a showroom), or in the world without one.
    Ref<GameObject> target;
    Vec3 pivot{0.0f};
    float distance = 6.0f;          // metres from the pivot
    float pitch = 12.0f;            // degrees above the pivot's horizon
    float minPitch = 2.0f, maxPitch = 50.0f;
    float autoRotateSpeed = 6.0f;   // degrees per second while nobody drags
    float dragDegreesPerPixel = 0.25f;
    float resumeAfterSeconds = 2.5f; // idle time after a drag before it drifts again
    float easeSeconds = 0.6f;        // time to settle to distance and pitch after switching on

    float Yaw() const { return yaw_; }
    float CurrentPitch() const { return currentPitch_; }
    float CurrentDistance() const { return currentDistance_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    Vec3 Pivot() const;
    void Place();

    float yaw_ = 0, currentPitch_ = 0, currentDistance_ = 0;
    float pitchVelocity_ = 0, distanceVelocity_ = 0;
    float idle_ = 1e9f;
    int finger_ = -1; // the finger turning the rig
};

} // namespace engine
