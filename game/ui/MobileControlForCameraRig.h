#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class ChaseCamera;
}

// Touch look for the city's free-look camera: a finger dragged across the drag area turns the
// camera, and two seconds after the last touch the camera swings back behind the car. At start it
// becomes every chase camera's look-axis provider; the drag area's press and release set the gate
// through DragAreaTouch (1 held, 0 released), so fingers on the driving controls turn nothing.
class MobileControlForCameraRig : public engine::Component {
public:
    float TouchSensitivity_x = 10.0f;   // pixels of touch movement per unit of look input
    float TouchSensitivity_y = 10.0f;   // the same, vertically
    float DragAreaContactValue = 0.0f;  // the gate, 0..1
    engine::Ref<engine::ChaseCamera> Cfl;
    float Timer = 0.0f;                 // seconds since the last frame with a touch

    void Start() override;
    // Recentring: off while any finger is down, on again 2 s after the last one.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // "Mouse X" / "Mouse Y": the first touch's movement over the sensitivity, gated; without a
    // touch the engine's own axis. Any other name is an error and reads 0.
    float HandleAxisInputDelegate(std::string_view AxisName);
    void DragAreaTouch(float Value);

    CD_OPERATIONS(MobileControlForCameraRig, {"DragAreaTouch", &MobileControlForCameraRig::DragAreaTouch})

private:
    void SetRecentre(bool on);
};
