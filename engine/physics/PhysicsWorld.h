#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class WheelCollider;

// The physics of the running scene, on Bullet. Whoever builds a scene adds it to the engine
// before creating bodies and colliders:
//     engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
// and reaches it with engine.GetSystem<PhysicsWorld>() or PhysicsWorld::Current().
//
// Each fixed step (after the components' FixedUpdate) it takes over transforms moved by hand
// (teleports, kinematic bodies, static colliders whose transforms told it they moved), simulates SubSteps() sub-steps of bodies
// and wheels together, writes the bodies' poses into their transforms and then delivers trigger
// and contact events. Events go to every component (enabled or not, never a destroyed one) of
// the collider's object and of its body's object; a handler may destroy, hide, move or teleport
// anything. Trigger events need a body on at least one side; contact events need a dynamic
// (non-kinematic) body on at least one side.
//
// Static colliders cost nothing per step however many there are: they live in Bullet's
// broadphase only (outside its per-object loops), pair with bodies there, and are looked at
// again only when their transform says it changed.
class PhysicsWorld : public EngineSystem, private TransformListener {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, or null.
    static PhysicsWorld* Current();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    // Sub-steps per fixed step (default 4: 200 Hz at the usual 0.02 s step).
    int SubSteps() const { return subSteps_; }
    void SetSubSteps(int subSteps);

    // The ground material table that wheels read every step. A wheel uses the entry whose
    // material is its ground collider's material; entry 0 also serves grounds matching none.
    // With an empty table tyres keep their own stiffness.
    std::vector<GroundMaterial>& GroundMaterials() { return groundMaterials_; }
    const std::vector<GroundMaterial>& GroundMaterials() const { return groundMaterials_; }

    // Whether colliders on two layers (GameObject::Layer(), 0..31) meet: touch, push each other
    // and report each other's triggers. All layers meet until told otherwise. Scene data, like the
    // ground material table: set it while building the scene; a change applies to overlaps that
    // begin afterwards. A body pairs as the layer of its first solid collider's object, a trigger
    // and a static collider as their own object's, read when they enter the world. Queries
    // ignore this table (they take a layer mask).
    void SetLayersMeet(int a, int b, bool meet);
    bool LayersMeet(int a, int b) const;

    // Queries on the poses of the last step. The layer mask selects objects by
    // GameObject::Layer(); triggers are skipped unless asked for.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                      LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Sweeps a sphere; colliders it overlaps at the start are not reported.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = INFINITY, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Colliders overlapping a sphere, each once, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    void FixedStep(float dt) override;
    // Forgets every overlap and contact without events, the ground material table and which
    // layers meet (scene data: the next scene sets its own). Bodies of surviving objects stay.
    void SceneUnloading() override;

private:
    friend class Collider;
    friend class RigidBody;
    friend class WheelCollider;

    struct Bullet;
    struct Pair {
        std::uint64_t key = 0; // lower collider id in the high half
        Ref<Collider> a, b;    // a has the lower id
        std::uint32_t idA = 0, idB = 0;
        bool trigger = false;
        int subStep = 0;
        Vec3 relativeVelocity{0.0f};     // a's body minus b's body
        std::vector<ContactPoint> contacts; // normals point toward a
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Pair pair;
    };

    // Registration, called by the components.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void MaterialChanged(Collider& collider);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);
    // Binds a registered collider or wheel to its body (or to none) as the hierarchy says.
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void AttachWheel(WheelCollider& wheel);
    void DetachWheel(WheelCollider& wheel);
    void Rebind(GameObject& root);
    // Wheels standing on an object or collider that leaves the world lose their ground.
    void ForgetGround(const btCollisionObject* object, const Collider* collider);
    RigidBody* FindBody(const GameObject& object) const;

    // Static colliders that moved since the last step.
    void TransformChanged(Transform& transform) override;
    bool IsStaticIn(const Collider& collider) const;

    // Bullet objects.
    void CreateStaticObject(Collider& collider);
    void PlaceOwnObject(Collider& collider, const Mat4& pose);
    void RebuildBody(RigidBody& body);
    void ApplyMassProperties(RigidBody& body);
    void FollowBody(RigidBody& body); // moves the body's triggers to its current pose
    void RestoreBody(RigidBody& body);

    // The step.
    void SyncFromTransforms();
    void StepBodies(float dt);
    void WriteBack();
    void CollectPairs(int subStep);
    void DeliverEvents();
    void Deliver(const Event& event);
    // Whether a component on either side takes the pair's stay event (or is yet to show it does not).
    bool TakesStay(const Pair& pair) const;
    bool Valid(const Collider* collider, std::uint32_t id) const;

    // Wheels' helpers.
    void GroundStiffness(const Collider* ground, float& forward, float& sideways) const;

    // A transform's matrix in the frame of a body's object (position and rotation removed, the
    // body's scale kept); exactly repeatable while nothing in between moves.
    static Mat4 RelativeToBody(const Transform& part, const RigidBody& body);

    std::unique_ptr<Bullet> bt_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    int subSteps_ = 4;
    std::vector<GroundMaterial> groundMaterials_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Ref<Collider>> moved_; // static colliders whose transforms changed
    std::vector<WheelCollider*> wheels_;
    std::uint32_t nextColliderId_ = 0;
    int nextBodyId_ = 0;
    std::vector<Pair> touching_; // found during the current step
    std::vector<Pair> previous_; // of the last step, sorted by key
    std::vector<Event> events_;
};

} // namespace engine
