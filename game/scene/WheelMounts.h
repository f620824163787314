#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class GameObject;
class WheelCollider;
} // namespace engine

// Puts each drawn wheel's mount where its wheel collider holds the wheel, after every frame's work
// (until the vehicle package does this itself).
class WheelMounts : public engine::Component {
public:
    std::array<engine::Ref<engine::WheelCollider>, 4> wheels;
    std::array<engine::Ref<engine::GameObject>, 4> mounts;

    void LateUpdate() override;
};
