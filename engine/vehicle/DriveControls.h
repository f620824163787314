#pragma once

namespace engine {

// How the player drives. On a desktop: the keyboard (arrows or WASD, Space handbrake, Left Shift
// nitro) and game controllers (right trigger gas, left trigger brake, left stick or pad steering,
// A handbrake, B nitro). On a touch screen, one of the on-screen schemes of the
// touch-button set (TouchDriveControls); the keyboard and controllers still work there. Mode and
// scheme are game-wide settings the game changes at run time.
enum class DriveInputMode { Desktop, Touch };
// The touch schemes, in the package's own order.
enum class TouchScheme { Buttons, Tilt, SteeringWheel };

// What the player asks of the car this frame.
struct DriverControls {
    float gas = 0.0f, brake = 0.0f, handbrake = 0.0f;
    float steer = 0.0f;        // -1 .. 1, before the car's steering sensitivity
    bool boostPressed = false; // the nitro control went down this frame
    bool boostReleased = false;
};

class DriveControls {
public:
    static DriveInputMode Mode();
    static void SetMode(DriveInputMode mode);
    static TouchScheme Scheme();
    static void SetScheme(TouchScheme scheme);

    // The keyboard, the game controllers and, in touch mode, the touch-button set.
    static DriverControls Read();
};

} // namespace engine
