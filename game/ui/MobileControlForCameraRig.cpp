/*
 * Feeds finger movement to the chase camera's look axes and switches the camera's recentring off
 * and on around touches. The camera pulls values through the callback installed in Start, while
 * Update separately tracks how long the screen has been untouched.
 */
#include "game/ui/MobileControlForCameraRig.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/ChaseCamera.h"

void MobileControlForCameraRig::Start() {
    engine::Ref<MobileControlForCameraRig> self(this);
    // The callback can outlive this component, so it holds a Ref and falls back to the engine axis
    // once that is empty.
    engine::ChaseCamera::SetLookAxisProvider([self](std::string_view axis) {
        return self ? self->HandleAxisInputDelegate(axis) : engine::Input::GetAxis(axis);
    });
}

void MobileControlForCameraRig::OnDestroy() { engine::ChaseCamera::SetLookAxisProvider(nullptr); }

float MobileControlForCameraRig::HandleAxisInputDelegate(std::string_view AxisName) {
    bool x = AxisName == "Mouse X";
    if (!x && AxisName != "Mouse Y") {
        engine::Log::Error("Input <", AxisName, "> not recognyzed.");
        return 0.0f;
    }
    if (engine::Input::touchCount() == 0) return engine::Input::GetAxis(AxisName);
    engine::Vec2 moved = engine::Input::GetTouch(0).deltaPosition;
    // Sensitivity divides, so a larger value turns more slowly: 50 pixels at 10 give 5 with the
    // gate at 1. It must not be zero.
    return x ? moved.x / TouchSensitivity_x * DragAreaContactValue : moved.y / TouchSensitivity_y * DragAreaContactValue;
}

void MobileControlForCameraRig::DragAreaTouch(float Value) { DragAreaContactValue = Value; }

void MobileControlForCameraRig::Update() {
    if (engine::Input::touchCount() > 0) {
        SetRecentre(false);
        Timer = 0.0f;
        return;
    }
    if (Timer < 2.0f) Timer += engine::Time::deltaTime();
    if (Timer >= 2.0f) SetRecentre(true);
}

// Update no longer runs to count the two seconds, so recentring is restored here.
void MobileControlForCameraRig::OnDisable() { SetRecentre(true); }

void MobileControlForCameraRig::SetRecentre(bool on) {
    if (Cfl) Cfl->recentre = on;
}
