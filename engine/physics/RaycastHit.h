#pragma once
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Collider;
class RigidBody;

// A query's layer mask: bit n set means objects on layer n are seen.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr; // the collider's body, null for a static collider
};

} // namespace engine
