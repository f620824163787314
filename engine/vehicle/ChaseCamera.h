#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

#include <functional>
#include <string_view>

namespace engine {

class Animator;
class GameObject;
class VehicleController;

// The camera behind a car, on the camera's object. Each frame (after all per-frame work) it puts
// itself distance behind and height above the car, turned toward the car's heading at
// rotationDamping per second, and looks at the car. lateralOffset and verticalOffset shift it
// sideways and up. While the car slides it rolls toward the slide by up to maximumTilt degrees.
// Accelerating the car leaves it a little behind and braking lets it close in; the lag is at
// most maximumDistanceOffset percent of the distance. It never goes into the ground or through
// walls: whatever obstacleMask sees between the car and the camera pulls it in, and it keeps
// groundClearance above the ground under it. What insideMask sees (other cars) pulls it in only
// when the camera would sit inside it, as behind a tall van queued up behind the car; passing
// between the car and the camera, it leaves the camera where it is.
//
// With freeLook on, the two look axes ("Mouse X", "Mouse Y") swing the camera round the car and up
// or down; while recentre is on the swing eases back behind the car. The axes come from the look
// provider when one is installed (the game's touch look), from the engine's named axes otherwise.
//
// Shots: an animator (shots) may play camera moves on a rig of its own, which the camera keeps at
// the car, turned with the car's heading as the camera follows it. While the animator is in any
// state but its first (the resting one), the camera eases over shotBlend seconds onto the place
// and look of the rig's object `shot` (a swoop round the car, an orbit), and back afterwards.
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
    LayerMask insideMask = 0;
    bool freeLook = false;
    bool recentre = true;
    float lookDegreesPerUnit = 3.0f; // of look input
    float minLookPitch = -15.0f;     // degrees the camera may sink below its resting place
    float maxLookPitch = 40.0f;      // and rise above it
    float recentreRate = 2.0f;       // fraction of the swing taken back per second
    Ref<Animator> shots;
    Ref<GameObject> shot;  // below the shots' object
    float shotBlend = 1.2f; // seconds

    // One provider for every chase camera; null goes back to the engine's named axes.
    using LookAxisProvider = std::function<float(std::string_view axis)>;
    static void SetLookAxisProvider(LookAxisProvider provider);

    // Puts the camera in its place at once, without easing (a teleported car).
    void Snap();

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Follow(float dt, bool snap);
    void Look(float dt);
    // Moves the rig to the car and eases the camera between its own place and the shot's.
    void Shoot(float dt, bool snap, const Vec3& pivot, Vec3& position, Quat& look);

    bool placed_ = false;
    float yaw_ = 0.0f;
    float y_ = 0.0f;
    float tilt_ = 0.0f;
    float lookYaw_ = 0.0f, lookPitch_ = 0.0f; // the swing, degrees
    float lastForwardSpeed_ = 0.0f;
    float acceleration_ = 0.0f; // the car's, along its heading, eased
    float shotWeight_ = 0.0f;   // 0 the chase, 1 the shot
    float rigYaw_ = 0.0f;       // degrees
};

} // namespace engine
