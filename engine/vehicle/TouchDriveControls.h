#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/DriveControls.h"

#include <array>
#include <string>

namespace engine {

class RectTransform;

// The touch-button set: on-screen controls the player's car reads in touch mode (see
// DriveControls). Its elements are UI objects with a RectTransform, usually from a layout file:
//   left, right          steering buttons (the Buttons scheme)
//   steeringWheel        a wheel turned by dragging around its centre (the SteeringWheel scheme)
//   gas                  the dosed gas pedal: pressed low it gives a little gas, high full gas
//   gasFull              the plain full-throttle button, used instead of gas when dosed gas is off
//   brake, handbrake, nitro
// The Tilt scheme steers by tilting the device (held in landscape, its top to the left) and moves
// the brake to where the left button is. Outside touch mode every element is hidden. While the
// set exists it follows the player's hands: a finger on the screen switches to touch mode, a key
// or a game controller button back to desktop mode.
//
// "CheckController" (a named operation, so the game can send it as a message) re-reads the
// dosed-gas setting, an integer preference under dosedGasKey (0: dosed pedal, 1: plain button),
// when a player car exists and touch mode is on; outside touch mode it hides the buttons.
class TouchDriveControls : public Component {
public:
    Ref<GameObject> left, right, steeringWheel, gas, gasFull, brake, handbrake, nitro;
    std::string dosedGasKey;
    float maxWheelAngle = 270.0f;     // degrees the on-screen wheel turns for full lock
    float wheelReturnSpeed = 720.0f;  // degrees per second back to the centre when let go
    float tiltFullLock = 0.45f;       // sideways tilt (in g) that gives full steering
    float dosedGasMinimum = 0.35f;    // gas at the bottom of the dosed pedal

    // The set the player's car reads (the last one started), or null.
    static TouchDriveControls* Current();

    float Gas() const;
    float Brake() const { return brake_.Down() ? 1.0f : 0.0f; }
    float Handbrake() const { return handbrake_.Down() ? 1.0f : 0.0f; }
    float Steer() const;
    bool BoostPressed() const { return boostPressed_; }
    bool BoostReleased() const { return boostReleased_; }
    float WheelAngle() const { return wheelAngle_; } // degrees, positive clockwise
    bool DosedGas() const { return dosedGas_; }

    void CheckController();
    // Where the brake button belongs (a world position; pixels on a screen canvas). It moves there
    // at once unless the Tilt scheme has put it elsewhere.
    void RememberBrakeHome(const Vec3& worldPosition);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    CD_OPERATIONS(TouchDriveControls, {"CheckController", &TouchDriveControls::CheckController})

private:
    // An element held by pointers, and where the last of them is.
    struct Hold {
        int pointers = 0;
        Vec2 position{0.0f};
        bool Down() const { return pointers > 0; }
    };
    void Watch(const Ref<GameObject>& element, Hold TouchDriveControls::*hold, bool boost = false);
    void ApplyLayout();
    void PlaceBrake();
    float WheelPointerAngle(const Vec2& screen) const;

    Hold left_, right_, wheel_, gas_, gasFull_, brake_, handbrake_, nitro_;
    bool dosedGas_ = true;
    bool boostPressed_ = false, boostReleased_ = false;
    float wheelAngle_ = 0.0f;
    float wheelGrabPointer_ = 0.0f; // pointer angle about the wheel's centre at the last frame
    bool wheelGrabbed_ = false;
    Vec3 brakeHome_{0.0f};
    bool brakeHomeKnown_ = false;
    // The brake's own anchoring from its layout, for when it leaves the Tilt scheme's place.
    Vec2 brakeAnchorMin_{0.5f}, brakeAnchorMax_{0.5f}, brakePivot_{0.5f}, brakePosition_{0.0f};
    bool laidOut_ = false;
    int windowListener_ = 0; // on the engine's window, while there is one
    DriveInputMode shownMode_ = DriveInputMode::Desktop;
    TouchScheme shownScheme_ = TouchScheme::Buttons;
};

} // namespace engine
