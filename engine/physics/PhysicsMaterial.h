#pragma once
#include <memory>
#include <string>

namespace engine {

// Surface properties of a collider for ordinary contacts. Two touching colliders use the
// average of their frictions and the larger bounciness.
struct PhysicsMaterial {
    std::string name;
    float friction = 0.6f;
    float bounciness = 0.0f; // 0: no bounce, 1: keeps all of its speed
};

// One entry of the world's ground material table, read by every wheel collider each step: a
// wheel on a collider with this material scales its tyre grip by these stiffnesses. Changing an
// entry changes the grip of every wheel on that ground.
struct GroundMaterial {
    std::shared_ptr<const PhysicsMaterial> material; // null: colliders without a material
    float forwardStiffness = 1.0f;
    float sidewaysStiffness = 1.0f;
};

} // namespace engine
