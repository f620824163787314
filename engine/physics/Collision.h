#pragma once
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f}; // points from the other collider toward this one
    float separation = 0.0f;       // negative while the two overlap
};

// What a contact event tells one side about the other.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    RigidBody* rigidbody = nullptr;   // its body; null for a static collider
    GameObject* gameObject = nullptr; // the other body's object, or the collider's when it has none
    Vec3 relativeVelocity{0.0f};      // this side's velocity minus the other's, just before they touched
    std::vector<ContactPoint> contacts;

    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const { return Tag() == tag; }
};

} // namespace engine
