#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Turns its object (a steerable axle or wheel holder) toward LookTarget each frame, its yaw
// limited to ±30 degrees. Without a target it switches itself off.
class WheelAngleAssist : public engine::Component {
public:
    engine::Ref<engine::GameObject> LookTarget;
    float ClampedAngle = 0.0f;

    void Start() override;
    void Update() override;
};
