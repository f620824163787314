#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// A shape in the physics world, scaled by its transform. A collider on an object with a
// RigidBody, or below one, moves with that body (all solid colliders of a body form one compound
// shape); any other collider is static. A trigger does not push anything: it reports what
// overlaps it (OnTriggerEnter/Stay/Exit). Moving or rescaling a collider's transform moves or
// rescales it at the next fixed step. Disabling the component or hiding its object takes it out
// of the world and ends its overlaps and contacts without further events.
// Needs a PhysicsWorld system in the running engine when it is enabled.
class Collider : public Component {
public:
    ~Collider() override;

    // Switching between trigger and solid starts the collider's overlaps and contacts afresh.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Friction and bounciness for ordinary contacts (a body uses its first solid collider's), and
    // the key into the ground material table for wheels. Read when set: to change the values,
    // set a material again.
    const std::shared_ptr<const PhysicsMaterial>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<const PhysicsMaterial> material);
    // The body this collider moves with; null for a static collider or one not in the world.
    RigidBody* AttachedRigidbody() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    Collider();
    Collider(const Collider& other);
    // Subclasses call this after a change of size or shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // The shape at the given (positive) scale, centred on the local origin; null when there is
    // none (an empty mesh). onBody: the shape will move with a body.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool onBody) const = 0;
    // The shape's centre in the object's local space.
    virtual Vec3 LocalCenter() const { return Vec3(0.0f); }
    // Volume at the given scale; weights the default centre of mass of a body.
    virtual float Volume(const Vec3& scale) const = 0;

    bool isTrigger_ = false;
    std::shared_ptr<const PhysicsMaterial> material_;

    // State kept by the world while the collider is in it.
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // static colliders and triggers have their own
    Mat4 pose_{1.0f};      // world matrix, or matrix relative to the body, the shape was placed with
    Vec3 offset_{0.0f};    // a body's trigger: placement in the body object's frame
    Quat offsetRotation_{1, 0, 0, 0};
    std::uint32_t id_ = 0; // registration number; orders pairs and events
    int index_ = -1;       // slot in the world's collider list
};

} // namespace engine
