/*
 * Runs rigid bodies, colliders and wheels on a Bullet world and keeps them in step with the
 * scene's transforms. A solid collider under a body becomes a child of that body's compound shape,
 * a trigger under a body gets its own object that follows it, and a collider without a body
 * becomes a static object. FixedStep takes in transforms moved by hand, runs the sub-steps, writes
 * the poses back and then delivers events. The pose_ of a collider and the written pose of a body
 * record what was last seen, and a difference from them is how a change made outside is noticed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Broadphase groups. Static colliders never pair with each other.
constexpr int kStaticGroup = 1;
constexpr int kStaticTriggerGroup = 2;
constexpr int kBodyGroup = 4;
constexpr int kBodyTriggerGroup = 8;
constexpr int kAllGroups = kStaticGroup | kStaticTriggerGroup | kBodyGroup | kBodyTriggerGroup;
// The mask given to static objects, which leaves out both static groups.
constexpr int kMovingGroups = kBodyGroup | kBodyTriggerGroup;

// About 8 turns per second; StepBodies applies it after each sub-step.
constexpr float kMaxAngularSpeed = 50.0f; // rad/s
// Floor for a body's mass: forces are divided by it, and Bullet takes a mass of 0 to mean an
// immovable body.
constexpr float kMinMass = 1e-4f;
// A kinematic body put farther than this in one step (or turned more than a quarter turn) was
// placed, not driven: it jumps without sweeping.
constexpr float kKinematicJump = 5.0f;

// The average, in place of Bullet's default product: 0.6 against 0.2 gives 0.4, not 0.12.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

// Splits a matrix into position, rotation and scale. The scale is the length of each column, so it
// comes out positive even for a mirrored object; the floor of 1e-6 keeps the division finite when
// an axis is scaled to zero.
void Decompose(const Mat4& m, Vec3& position, Quat& rotation, Vec3& scale) {
    position = Vec3(m[3]);
    Vec3 c[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
    for (int i = 0; i < 3; ++i) {
        scale[i] = std::max(glm::length(c[i]), 1e-6f);
        c[i] /= scale[i];
    }
    Mat3 r(c[0], c[1], c[2]);
    if (glm::determinant(r) < 0.0f) r[0] = -r[0]; // a mirrored object: keep a proper rotation
    rotation = glm::normalize(glm::quat_cast(r));
}

Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Mat4(1.0f), t.LocalScale());
}

bool IsFinite(const btTransform& xf) {
    const btVector3& o = xf.getOrigin();
    btQuaternion q = xf.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

bool IsFinite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Without a material the defaults of PhysicsMaterial apply: friction 0.6 and no bounce. Negative
// friction becomes 0 and bounciness is held to 0..1.
void ApplyMaterial(btCollisionObject& object, const PhysicsMaterial* material) {
    PhysicsMaterial fallback;
    const PhysicsMaterial& m = material ? *material : fallback;
    object.setFriction(std::max(m.friction, 0.0f));
    object.setRestitution(Mathf::Clamp01(m.bounciness));
}

} // namespace

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
    // These two callbacks are globals in Bullet, so they apply to every Bullet world in the
    // process.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(ToBt(gravity_));
    // Only moving objects need their bounds refreshed; static ones are refreshed when moved.
    bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (an engine torn down in another order) forget it.
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels_)) RemoveWheel(*w);
    // Each loop walks a copy, because a removal reorders and shortens the real list. Wheels and
    // colliders go before the bodies, so RemoveBody finds nothing left to hand on.
    for (Collider* c : std::vector<Collider*>(colliders_)) RemoveCollider(*c);
    for (RigidBody* b : std::vector<RigidBody*>(bodies_)) RemoveBody(*b);
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!IsFinite(gravity)) return;
    gravity_ = gravity;
    bt_->world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so the value is also set on each body
    // here.
    for (RigidBody* b : bodies_) ApplyMassProperties(*b);
}

// Each layer has a row of 32 bits, and both rows are changed to keep the table symmetric: (3, 5,
// false) clears bit 5 in row 3 and bit 3 in row 5. Layers outside 0..31 are ignored here and count
// as meeting in LayersMeet.
void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int i, int j) {
        std::uint32_t& row = bt_->filter.meets[static_cast<size_t>(i)];
        row = meet ? row | (1u << j) : row & ~(1u << j);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return bt_->filter.meets[static_cast<size_t>(a)] >> b & 1u;
}

void PhysicsWorld::SetSubSteps(int subSteps) { subSteps_ = std::clamp(subSteps, 1, 16); }

// The first entry with the ground's material wins; without a match the first entry of the table
// serves as the default. An empty table gives 1 for both, and a null ground is looked up like a
// collider without a material.
void PhysicsWorld::GroundStiffness(const Collider* ground, float& forward, float& sideways) const {
    forward = sideways = 1.0f;
    if (groundMaterials_.empty()) return;
    const PhysicsMaterial* material = ground ? ground->Material().get() : nullptr;
    const GroundMaterial* entry = &groundMaterials_.front();
    for (const GroundMaterial& g : groundMaterials_)
        if (g.material.get() == material) {
            entry = &g;
            break;
        }
    auto usable = [](float v) { return v > 0.0f ? v : 0.0f; }; // also NaN
    forward = usable(entry->forwardStiffness);
    sideways = usable(entry->sidewaysStiffness);
}

// The part's matrix in the body's frame, leaving out the body's position and rotation but keeping
// its scale, since a Bullet body carries none: a part at x = 2 under a body scaled by 3 lands at x
// = 6. For a part on the body's own object only the scale remains.
Mat4 PhysicsWorld::RelativeToBody(const Transform& part, const RigidBody& body) {
    const Transform& top = body.transform();
    Mat4 m(1.0f);
    for (const Transform* t = &part; t && t != &top; t = t->Parent()) m = LocalMatrix(*t) * m;
    return glm::scale(Mat4(1.0f), top.LossyScale()) * m;
}

// ---- registration -------------------------------------------------------------------------------

RigidBody* PhysicsWorld::FindBody(const GameObject& object) const {
    // Starts at the object itself and goes up to the nearest body registered here. A body that is
    // being removed already has index -1, so it is passed over.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (RigidBody* b = t->gameObject().GetComponent<RigidBody>(); b && b->world_ == this && b->index_ >= 0) return b;
    return nullptr;
}

// Creates the Bullet body with an empty compound, then lets Rebind claim the colliders and wheels
// below it. The final RebuildBody is needed even when nothing was claimed: it sets the mass
// properties and the written pose that the interpolation poses start from.
void PhysicsWorld::AddBody(RigidBody& b) {
    b.world_ = this;
    // Counts from 1, because 0 as a user index marks an object without a body.
    b.id_ = ++nextBodyId_;
    b.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    b.compound_ = std::make_unique<btCompoundShape>(false, 0);
    // No motion state: poses are copied in and out by hand in SyncFromTransforms, StepBodies and
    // WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(b.mass_, kMinMass), nullptr, b.compound_.get(),
                                                  btVector3(1, 1, 1));
    b.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.body_;
    rb.setUserIndex(b.id_);
    rb.setUserIndex2(b.gameObject().Layer());
    // Bullet's damping stays off because StepBodies applies drag itself.
    rb.setDamping(0, 0);
    const Transform& t = b.transform();
    // Bullet places a body by its centre of mass, so the offset com_ is turned by the rotation and
    // added to the transform's position.
    rb.setCenterOfMassTransform(ToBt(t.Position() + t.Rotation() * b.com_, t.Rotation()));
    bt_->world.addRigidBody(&rb, kBodyGroup, kAllGroups);
    b.ApplyKinematicFlags();
    if (!b.kinematic_) {
        rb.setLinearVelocity(ToBt(b.velocity_));
        rb.setAngularVelocity(ToBt(b.angularVelocity_));
    }
    Rebind(b.gameObject());
    RebuildBody(b);
    b.previousPosition_ = b.currentPosition_ = b.writtenPosition_;
    b.previousRotation_ = b.currentRotation_ = b.writtenRotation_;
}

// Takes the body out and finds a new home for its colliders and wheels. The velocities are read
// first, while the Bullet body still exists, so that AddBody can give them back later.
void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.world_ != this) return;
    b.velocity_ = b.Velocity();
    b.angularVelocity_ = b.AngularVelocity();
    // The last body fills the gap: removing index 1 of 4 moves body 3 to index 1. If b is itself
    // the last one this assigns it to itself, which is why its index is set to -1 only afterwards.
    bodies_[static_cast<size_t>(b.index_)] = bodies_.back();
    bodies_[static_cast<size_t>(b.index_)]->index_ = b.index_;
    bodies_.pop_back();
    b.index_ = -1;
    // Copies, because Detach and DetachWheel erase from the body's own lists.
    std::vector<Collider*> colliders = b.parts_;
    colliders.insert(colliders.end(), b.triggers_.begin(), b.triggers_.end());
    std::vector<WheelCollider*> wheels = b.wheels_;
    for (Collider* c : colliders) Detach(*c);
    for (WheelCollider* w : wheels) DetachWheel(*w);
    ForgetGround(b.body_.get(), nullptr);
    bt_->world.removeRigidBody(b.body_.get());
    b.body_.reset();
    b.compound_.reset();
    b.world_ = nullptr;
    // What moved with the body now belongs to the next body up, or stands still.
    for (Collider* c : colliders) Attach(*c);
    for (WheelCollider* w : wheels) AttachWheel(*w);
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.world_ = this;
    c.id_ = ++nextColliderId_;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    colliders_[static_cast<size_t>(c.index_)] = colliders_.back();
    colliders_[static_cast<size_t>(c.index_)]->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = -1;
    c.world_ = nullptr; // its pairs are now stale and end without events
}

// Detaching and attaching again builds a new shape and also looks up the body afresh, so it serves
// for changes of shape, trigger state and scale alike.
void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    Attach(c);
}

void PhysicsWorld::MaterialChanged(Collider& c) {
    if (c.world_ != this) return;
    if (c.object_) ApplyMaterial(*c.object_, c.material_.get());
    if (c.body_ && !c.isTrigger_ && c.body_->body_) RebuildBody(*c.body_); // a body takes its first part's
}

// Picks one of three forms. A solid collider under a body has no object of its own and only joins
// the compound; a trigger under a body and a collider without a body both get one from
// CreateStaticObject.
void PhysicsWorld::Attach(Collider& c) {
    RigidBody* body = FindBody(c.gameObject());
    c.body_ = body;
    if (body && !c.isTrigger_) {
        body->parts_.push_back(&c);
        RebuildBody(*body);
        return;
    }
    if (body) body->triggers_.push_back(&c);
    CreateStaticObject(c);
}

// Wheels keep raw pointers to what they stand on, so this must run before the object or collider
// goes away. A part of a compound has no object of its own and is recognised by its collider
// instead.
void PhysicsWorld::ForgetGround(const btCollisionObject* object, const Collider* collider) {
    for (WheelCollider* w : wheels_)
        if (w->s_.groundObject == object || (collider && w->s_.groundCollider == collider)) {
            w->s_.hasGround = w->s_.grounded = false;
            w->s_.groundObject = nullptr;
            w->s_.groundCollider = nullptr;
        }
}

// Undoes Attach in any of its forms. The Bullet object goes first, then the entry in the body's
// lists, and the shape last, because the object and the compound point to it.
void PhysicsWorld::Detach(Collider& c) {
    ForgetGround(c.object_.get(), &c);
    if (c.object_ && c.body_) {
        bt_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    } else if (c.object_) {
        // A static object was never added to the Bullet world, only to the broadphase, so its
        // pairs and proxy are removed here by hand, before the object they point to.
        btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
        bt_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bt_->dispatcher);
        bt_->broadphase.destroyProxy(proxy, &bt_->dispatcher);
        c.object_.reset();
        Transform& t = c.transform();
        const std::vector<Collider*> neighbours = t.gameObject().GetComponents<Collider>();
        // The transform has one listener for all colliders on the object, so it is dropped only
        // when no other static collider needs it. The collider itself no longer counts, as its
        // object_ was just reset.
        if (t.Listener() == this &&
            std::none_of(neighbours.begin(), neighbours.end(), [&](const Collider* o) { return IsStaticIn(*o); }))
            t.SetListener(nullptr);
    }
    RigidBody* body = c.body_;
    c.body_ = nullptr;
    if (body) {
        std::erase(body->triggers_, &c);
        auto part = std::find(body->parts_.begin(), body->parts_.end(), &c);
        if (part != body->parts_.end()) {
            body->parts_.erase(part);
            if (body->body_) RebuildBody(*body); // the compound must not keep the shape
        }
    }
    c.shape_.reset();
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    w.s_.world = this;
    w.s_.index = static_cast<int>(wheels_.size());
    wheels_.push_back(&w);
    AttachWheel(w);
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    if (w.s_.world != this) return;
    DetachWheel(w);
    wheels_[static_cast<size_t>(w.s_.index)] = wheels_.back();
    wheels_[static_cast<size_t>(w.s_.index)]->s_.index = w.s_.index;
    wheels_.pop_back();
    w.s_.index = -1;
    w.s_.world = nullptr;
}

// A wheel without a body above it stays registered with a null body and is in no body's list, so
// the step does not reach it. Ground found under an earlier body is forgotten.
void PhysicsWorld::AttachWheel(WheelCollider& w) {
    w.s_.body = FindBody(w.gameObject());
    w.s_.grounded = false;
    w.s_.hasGround = false;
    if (w.s_.body) w.s_.body->wheels_.push_back(&w);
}

void PhysicsWorld::DetachWheel(WheelCollider& w) {
    if (w.s_.body) std::erase(w.s_.body->wheels_, &w);
    w.s_.body = nullptr;
    w.s_.grounded = false;
    w.s_.hasGround = false;
}

// Moves colliders and wheels at or below root to another body, but only where the nearest body is
// no longer the one they are attached to; the rest keep their shapes and contacts.
void PhysicsWorld::Rebind(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->world_ == this && FindBody(c->gameObject()) != c->body_) {
            Detach(*c);
            Attach(*c);
        }
    for (WheelCollider* w : root.GetComponentsInChildren<WheelCollider>(true))
        if (w->s_.index >= 0 && FindBody(w->gameObject()) != w->s_.body) {
            DetachWheel(*w);
            AttachWheel(*w);
        }
}

// ---- Bullet objects -----------------------------------------------------------------------------

void PhysicsWorld::CreateStaticObject(Collider& c) {
    // Serves triggers on a body as well as static colliders. With a body the pose is relative to
    // it, otherwise it is the world pose.
    RigidBody* body = c.body_;
    Mat4 pose = body ? RelativeToBody(c.transform(), *body) : c.transform().LocalToWorldMatrix();
    c.pose_ = pose;
    Vec3 position, scale;
    Quat rotation;
    Decompose(pose, position, rotation, scale);
    c.shape_ = c.CreateShape(scale, body != nullptr);
    // A mesh without points gives no shape. The collider then stays registered without an object,
    // and the next ColliderChanged tries again.
    if (!c.shape_) return;
    c.shape_->setUserPointer(&c);
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserIndex(body ? body->id_ : 0);
    o.setUserIndex2(c.gameObject().Layer());
    ApplyMaterial(o, c.material_.get());
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    int group;
    if (body) {
        o.forceActivationState(DISABLE_DEACTIVATION);
        // Measured from the body's origin, not its centre of mass, because com_ can change later;
        // FollowBody subtracts the current one.
        c.offset_ = Vec3(pose * Vec4(c.LocalCenter(), 1.0f));
        c.offsetRotation_ = rotation;
        group = kBodyTriggerGroup;
    } else {
        o.forceActivationState(ISLAND_SLEEPING); // never simulated; refreshed by hand when moved
        group = c.isTrigger_ ? kStaticTriggerGroup : kStaticGroup;
    }
    // Does nothing for a trigger on a body, which FollowBody places below. For a static collider
    // it must come before the bounds are taken for the proxy.
    PlaceOwnObject(c, pose);
    if (body) {
        bt_->world.addCollisionObject(&o, group, kAllGroups);
        FollowBody(*body);
        return;
    }
    // Broadphase only: Bullet's per-object loops never see it, its pairs with bodies still form.
    btVector3 lo, hi;
    c.shape_->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(bt_->broadphase.createProxy(lo, hi, c.shape_->getShapeType(), &o, group, kMovingGroups,
                                                      &bt_->dispatcher));
    bt_->world.updateSingleAabb(&o);
    c.transform().SetListener(this);
}

bool PhysicsWorld::IsStaticIn(const Collider& c) const { return c.world_ == this && !c.body_ && c.object_; }

// Only queues the collider; SyncFromTransforms does the work at the next step. Several moves in
// between queue it several times, but the later entries find the pose already taken over and are
// skipped.
void PhysicsWorld::TransformChanged(Transform& t) {
    for (Collider* c : t.gameObject().GetComponents<Collider>())
        if (IsStaticIn(*c)) moved_.emplace_back(c);
}

void PhysicsWorld::PlaceOwnObject(Collider& c, const Mat4& pose) {
    if (!c.object_ || c.body_) return;
    Vec3 position, scale;
    Quat rotation;
    Decompose(pose, position, rotation, scale);
    c.object_->setWorldTransform(ToBt(Vec3(pose * Vec4(c.LocalCenter(), 1.0f)), rotation));
    if (c.object_->getBroadphaseHandle()) bt_->world.updateSingleAabb(c.object_.get());
}

// The Bullet transform sits at the centre of mass, so com_ is taken off the offset: a trigger at x
// = 2 on a body with its centre at x = 0.5 goes 1.5 from it.
void PhysicsWorld::FollowBody(RigidBody& b) {
    if (b.triggers_.empty() || !b.body_) return;
    const btTransform& xf = b.body_->getWorldTransform();
    for (Collider* c : b.triggers_) {
        if (!c->object_) continue;
        c->object_->setWorldTransform(xf * ToBt(c->offset_ - b.com_, c->offsetRotation_));
    }
}

// Makes every shape of the body anew, weighs the centre of mass, refills the compound and
// refreshes mass, material, layer and triggers. The body takes the transform's current pose, which
// is recorded as written, so SyncFromTransforms does not then see it as a teleport.
void PhysicsWorld::RebuildBody(RigidBody& b) {
    b.shapeDirty_ = false;
    // Emptied before the loop below replaces the shapes its children point to.
    btCompoundShape& compound = *b.compound_;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    struct Placed {
        Collider* collider;
        Vec3 centre;
        Quat rotation;
    };
    std::vector<Placed> placed;
    Vec3 weighted(0.0f);
    float volume = 0.0f;
    for (Collider* c : b.parts_) {
        c->pose_ = RelativeToBody(c->transform(), b);
        Vec3 position, scale;
        Quat rotation;
        Decompose(c->pose_, position, rotation, scale);
        c->shape_ = c->CreateShape(scale, true);
        if (!c->shape_) continue;
        c->shape_->setUserPointer(c);
        Vec3 centre = Vec3(c->pose_ * Vec4(c->LocalCenter(), 1.0f));
        // The floor lets a flat or empty shape still count, so the total is above zero as soon as
        // one part has a shape.
        float v = std::max(c->Volume(scale), 1e-9f);
        weighted += centre * v;
        volume += v;
        placed.push_back({c, centre, rotation});
    }
    // The mean of the part centres weighted by volume: volume 1 at x = 0 and volume 3 at x = 4
    // give x = 3. A centre set by hand is left alone.
    if (!b.customCom_) b.com_ = volume > 0.0f ? weighted / volume : Vec3(0.0f);
    // Needs a second pass, since the children are placed relative to the centre that the first
    // pass has only now settled.
    for (const Placed& p : placed) {
        compound.addChildShape(ToBt(p.centre - b.com_, p.rotation), p.collider->shape_.get());
    }
    btRigidBody& rb = *b.body_;
    const Transform& t = b.transform();
    b.writtenPosition_ = t.Position();
    b.writtenRotation_ = t.Rotation();
    rb.setCenterOfMassTransform(ToBt(b.writtenPosition_ + b.writtenRotation_ * b.com_, b.writtenRotation_));
    // A Bullet body has one friction, one bounciness and one layer, so the first part that has a
    // shape decides all three.
    ApplyMaterial(rb, placed.empty() ? nullptr : placed.front().collider->material_.get());
    rb.setUserIndex2((placed.empty() ? b.gameObject() : placed.front().collider->gameObject()).Layer());
    // Bodies without a solid collider only carry wheels and triggers: they touch nothing.
    if (btBroadphaseProxy* proxy = rb.getBroadphaseHandle()) {
        proxy->m_collisionFilterMask = placed.empty() ? 0 : kAllGroups;
        // Pairs made under the old mask, layer and shapes are dropped, so that they form again
        // under the new ones.
        bt_->world.getPairCache()->cleanProxyFromPairs(proxy, &bt_->dispatcher);
        bt_->world.updateSingleAabb(&rb);
    }
    ApplyMassProperties(b);
    FollowBody(b);
}

void PhysicsWorld::ApplyMassProperties(RigidBody& b) {
    if (!b.body_) return;
    btRigidBody& rb = *b.body_;
    float mass = std::max(b.mass_, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (b.compound_->getNumChildShapes() > 0) b.compound_->calculateLocalInertia(mass, inertia);
    // Written as a negated comparison so that NaN is replaced too. A solid ball has 2/5 of mass
    // times radius squared, which is 0.1 times the mass at a radius of 0.5.
    for (int i = 0; i < 3; ++i)
        if (!(inertia[i] > 1e-6f * mass)) inertia[i] = 0.1f * mass; // no extent: a ball of 0.5 m
    if (b.kinematic_) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        // Must follow setMassProps, which marks a body of mass 0 as static; the flag is taken off
        // again so that Bullet treats the body as kinematic.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.updateInertiaTensor();
    if (b.useGravity_ && !b.kinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Must come after setMassProps, because Bullet turns this acceleration into a force using
        // the mass it holds at the time. The flag keeps the world's own gravity off bodies that do
        // without it.
        rb.setGravity(ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

// Puts the body back to the last pose exchanged with its transform and stops it and its wheels.
// The warning is logged once per body, however often this happens.
void PhysicsWorld::RestoreBody(RigidBody& b) {
    if (!b.warnedNonFinite_) {
        Log::Warning("Physics: body '", b.gameObject().Name(), "' lost its pose to bad numbers; put back at rest");
        b.warnedNonFinite_ = true;
    }
    btRigidBody& rb = *b.body_;
    rb.setCenterOfMassTransform(ToBt(b.writtenPosition_ + b.writtenRotation_ * b.com_, b.writtenRotation_));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    for (WheelCollider* w : b.wheels_) w->s_.omega = 0.0f;
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    SyncFromTransforms();
    StepBodies(dt);
    WriteBack();
    // Last, so that whoever receives an event sees the transforms after this step.
    DeliverEvents();
}

// Drops what belongs to the scene: queued moves, touching pairs, ground materials and layer
// settings, after which all layers meet again. Gravity and the sub-step count are kept.
void PhysicsWorld::SceneUnloading() {
    moved_.clear();
    touching_.clear();
    previous_.clear();
    groundMaterials_.clear();
    bt_->filter.meets.fill(~0u);
}

void PhysicsWorld::SyncFromTransforms() {
    for (RigidBody* b : bodies_) {
        // The comparison is exact, so moving, turning or scaling a part relative to its body, or
        // scaling the body, rebuilds the compound. One changed part is enough, as RebuildBody
        // redoes them all.
        if (!b->shapeDirty_)
            for (Collider* c : b->parts_)
                if (RelativeToBody(c->transform(), *b) != c->pose_) {
                    b->shapeDirty_ = true;
                    break;
                }
        if (b->shapeDirty_) RebuildBody(*b); // takes the transform's pose as it stands
        for (size_t i = 0; i < b->triggers_.size(); ++i)
            if (Collider* c = b->triggers_[i]; RelativeToBody(c->transform(), *b) != c->pose_) {
                ColliderChanged(*c); // goes to the back of the list with its new shape
                // The next trigger has slid into this slot, so the index is visited again. At i =
                // 0 the unsigned index wraps round and the loop's increment brings it back to 0.
                --i;
            }
        // Kinematic bodies follow their transform by sweeping in StepBodies, so a move is no
        // teleport for them.
        if (b->kinematic_) continue;
        const Transform& t = b->transform();
        Vec3 p = t.Position();
        Quat q = t.Rotation();
        // WriteBack stored exactly what the transform returned, so a difference here means that
        // something else moved it.
        if (p == b->writtenPosition_ && q == b->writtenRotation_) continue;
        // Moved by hand: a teleport, keeping the velocity.
        b->body_->setCenterOfMassTransform(ToBt(p + q * b->com_, q));
        b->body_->activate(true);
        b->writtenPosition_ = b->previousPosition_ = b->currentPosition_ = p;
        b->writtenRotation_ = b->previousRotation_ = b->currentRotation_ = q;
        FollowBody(*b);
    }
    std::vector<Ref<Collider>> moved;
    // Swapped out first, so that a move queued while this loop runs waits for the next step and
    // does not disturb the list.
    moved.swap(moved_);
    for (const Ref<Collider>& r : moved) {
        Collider* c = r.get();
        if (!c || !IsStaticIn(*c)) continue;
        const Mat4& m = c->transform().LocalToWorldMatrix();
        if (m == c->pose_) continue;
        Vec3 p0, p1, s0, s1;
        Quat q0, q1;
        Decompose(c->pose_, p0, q0, s0);
        Decompose(m, p1, q1, s1);
        // The tolerance hides the rounding that a pure rotation leaves in the column lengths: at
        // scale (1, 1, 1) it is about 1.7e-6. Below it the shape is kept and only the object
        // moves.
        if (glm::any(glm::greaterThan(glm::abs(s1 - s0), Vec3(1e-6f * glm::length(s0))))) {
            ColliderChanged(*c); // rescaled: a new shape
        } else {
            c->pose_ = m;
            PlaceOwnObject(*c, m);
        }
    }
}

// Splits dt into equal sub-steps: 0.02 s in 4 gives h = 0.005 s. The first loop settles what holds
// for the whole step, and steps[i] belongs to bodies_[i], so the body list must not change until
// the end.
void PhysicsWorld::StepBodies(float dt) {
    const int n = subSteps_;
    const float h = dt / static_cast<float>(n);
    std::vector<BodyStep>& steps = bt_->steps;
    steps.assign(bodies_.size(), BodyStep{});
    for (size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody& b = *bodies_[i];
        btRigidBody& rb = *b.body_;
        BodyStep& s = steps[i];
        if (b.kinematic_) {
            const Transform& t = b.transform();
            s.from = rb.getWorldTransform();
            s.to = ToBt(t.Position() + t.Rotation() * b.com_, t.Rotation());
            if (s.from.getOrigin().distance(s.to.getOrigin()) > kKinematicJump ||
                s.from.getRotation().angleShortestPath(s.to.getRotation()) > SIMD_HALF_PI) {
                // Bullet derives a kinematic body's velocity from the gap between its
                // interpolation transform and its world transform. Setting both closes the gap, so
                // a jump does not fling what it touches.
                s.from = s.to;
                rb.setWorldTransform(s.to);
                rb.setInterpolationWorldTransform(s.to);
            }
        } else {
            // Bullet does not move a sleeping body, so a force, an acceleration or a running motor
            // has to wake it first.
            bool pushed = b.force_ != Vec3(0.0f) || b.acceleration_ != Vec3(0.0f) || b.torque_ != Vec3(0.0f) ||
                          b.angularAcceleration_ != Vec3(0.0f);
            for (WheelCollider* w : b.wheels_)
                if (w->motorTorque != 0.0f && std::isfinite(w->motorTorque)) pushed = true;
            if (pushed) rb.activate(true);
            s.simulated = rb.isActive();
            // The n-th root spreads the drag over the sub-steps so that their product does not
            // depend on n: drag 1 at dt = 0.02 leaves 1 / 1.02 of the speed, about 0.98, after any
            // number of them.
            s.linearFactor = std::pow(1.0f + b.drag_ * dt, -1.0f / static_cast<float>(n));
            s.angularFactor = std::pow(1.0f + b.angularDrag_ * dt, -1.0f / static_cast<float>(n));
        }
        if ((s.simulated || b.kinematic_) && !b.wheels_.empty()) {
            WheelCollider::ComputeSprungMasses(b);
            WheelCollider::PrepareSteps(b, dt);
        }
    }

    for (int k = 0; k < n; ++k) {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            RigidBody& b = *bodies_[i];
            btRigidBody& rb = *b.body_;
            BodyStep& s = steps[i];
            if (b.kinematic_) {
                // Reaches exactly 1 in the last sub-step: with n = 4 the body stands at 0.25, 0.5,
                // 0.75 and 1 of the way.
                float f = static_cast<float>(k + 1) / static_cast<float>(n);
                btTransform xf;
                xf.setOrigin(s.from.getOrigin().lerp(s.to.getOrigin(), f));
                xf.setRotation(s.from.getRotation().slerp(s.to.getRotation(), f));
                rb.setWorldTransform(xf);
                if (!b.wheels_.empty()) WheelCollider::SubStep(b, h, false);
            } else if (s.simulated) {
                // Force is divided by mass, acceleration is not: 100 N on 50 kg over h = 0.005 s
                // adds 0.01 m/s. The same force acts in each sub-step, which adds up to the whole
                // dt.
                Vec3 dv = (b.force_ / std::max(b.mass_, kMinMass) + b.acceleration_) * h;
                btVector3 dw = (rb.getInvInertiaTensorWorld() * ToBt(b.torque_) + ToBt(b.angularAcceleration_)) * h;
                rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv));
                rb.setAngularVelocity(rb.getAngularVelocity() + dw);
                if (!b.wheels_.empty()) WheelCollider::SubStep(b, h, true);
            }
            // Kept from before the solver runs, as contacts change the velocity in the call below.
            b.preStepVelocity_ = ToGlm(rb.getLinearVelocity());
            FollowBody(b);
        }
        // With 0 as the most sub-steps, Bullet advances by exactly h in one go and keeps no
        // remainder of time for a later call.
        bt_->world.stepSimulation(h, 0, h);
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (!steps[i].simulated) continue;
            btRigidBody& rb = *bodies_[i]->body_;
            btVector3 w = rb.getAngularVelocity() * steps[i].angularFactor;
            // Shortens the vector to the limit without changing the axis of the spin.
            if (w.length2() > kMaxAngularSpeed * kMaxAngularSpeed) w *= kMaxAngularSpeed / w.length();
            rb.setLinearVelocity(rb.getLinearVelocity() * steps[i].linearFactor);
            rb.setAngularVelocity(w);
        }
        // Runs in each sub-step, because Bullet's contacts are renewed by the next one and a brief
        // touch would be lost.
        CollectPairs(k);
    }

    // Forces last for one FixedStep and are cleared on sleeping and kinematic bodies too, so
    // nothing piles up.
    for (RigidBody* b : bodies_)
        b->force_ = b->acceleration_ = b->torque_ = b->angularAcceleration_ = Vec3(0.0f);
}

// Copies the simulated poses to the transforms and moves the current pose to the previous one for
// interpolation. For a kinematic body the transform leads, so its pose is only recorded.
void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies_) {
        Transform& t = b->transform();
        b->previousPosition_ = b->currentPosition_;
        b->previousRotation_ = b->currentRotation_;
        if (b->kinematic_) {
            b->writtenPosition_ = b->currentPosition_ = t.Position();
            b->writtenRotation_ = b->currentRotation_ = t.Rotation();
            for (WheelCollider* w : b->wheels_) w->FinishStep();
            continue;
        }
        btRigidBody& rb = *b->body_;
        // Checked before the pose is read, so that bad numbers never reach the transform.
        if (!IsFinite(rb.getWorldTransform()) || !IsFinite(rb.getLinearVelocity()) ||
            !IsFinite(rb.getAngularVelocity()))
            RestoreBody(*b);
        const btTransform& xf = rb.getWorldTransform();
        Quat q = glm::normalize(ToGlm(xf.getRotation()));
        // The reverse of the placement in RebuildBody: the turned offset is taken off the centre
        // of mass to get back to the transform's origin.
        Vec3 p = ToGlm(xf.getOrigin()) - q * b->com_;
        if (p != b->writtenPosition_ || q != b->writtenRotation_) {
            t.SetPositionAndRotation(p, q);
            // Read back instead of storing p and q, since a transform under a parent may return
            // slightly different numbers, and SyncFromTransforms would take any difference for a
            // move by hand.
            b->writtenPosition_ = t.Position();
            b->writtenRotation_ = t.Rotation();
        }
        b->currentPosition_ = b->writtenPosition_;
        b->currentRotation_ = b->writtenRotation_;
        for (WheelCollider* w : b->wheels_) w->FinishStep();
    }
}

} // namespace engine
