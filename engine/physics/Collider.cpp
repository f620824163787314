/*
 * Connects a component's life and settings to the physics world: enabling registers it, and later
 * changes are passed on only while world_ is set.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::Collider() = default;

// Copies the settings but none of the world's state, so the copy starts outside the world.
Collider::Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), material_(o.material_) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnTransformParentChanged() {
    // Reparenting matters only if it leads to a different body.
    if (world_ && world_->FindBody(gameObject()) != body_) world_->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A different kind of collider: its overlaps and contacts start afresh.
    if (PhysicsWorld* world = world_) {
        world->RemoveCollider(*this);
        world->AddCollider(*this);
    }
}

void Collider::SetMaterial(std::shared_ptr<const PhysicsMaterial> material) {
    material_ = std::move(material);
    if (world_) world_->MaterialChanged(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this);
}

} // namespace engine
