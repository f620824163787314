#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class VehicleController;

// The camera behind a car, on the camera's object. Each frame (after all per-frame work) it puts
// itself distance behind and height above the car, turned toward the car's heading at
// rotationDamping per second, and looks at the car. lateralOffset and verticalOffset shift it
// sideways and up. While the car slides it rolls toward the slide by up to maximumTilt degrees.
// Accelerating the car leaves it a little behind and braking lets it close in; the lag is at
// most maximumDistanceOffset percent of the distance. It never goes into the ground or through
// walls: whatever obstacleMask sees between the car and the camera pulls it in, and it keeps
// groundClearance above the ground under it.
class ChaseCamera : public Component {
public:
    Ref<VehicleController> target;
    float distance = 6.0f;
    float height = 2.0f;
    float lateralOffset = 0.0f;
    float verticalOffset = 0.0f;
    float rotationDamping = 10.0f;
    float maximumTilt = 0.0f;
    float maximumDistanceOffset = 200.0f;
    float heightDamping = 5.0f;  // per second
    float lookHeight = 1.0f;     // the point looked at, above the car's origin
    float groundClearance = 0.4f;
    LayerMask obstacleMask = kAllLayers;

    // Puts the camera in its place at once, without easing (a teleported car).
    void Snap();

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Follow(float dt, bool snap);

    bool placed_ = false;
    float yaw_ = 0.0f;
    float y_ = 0.0f;
    float tilt_ = 0.0f;
    float lastForwardSpeed_ = 0.0f;
    float acceleration_ = 0.0f; // the car's, along its heading, eased
};

} // namespace engine
