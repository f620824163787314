#pragma once
#include "engine/core/Math.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to an object. The engine calls:
//   Awake once when the component first becomes part of an active object, then OnEnable;
//   Start once before its first FixedUpdate/Update; FixedUpdate each fixed step; Update each
//   frame; LateUpdate after all per-frame work; OnDisable when it or its object stops being
//   active; OnDestroy when it is destroyed (after it was awake).
// A component whose class leaves FixedUpdate, Update or LateUpdate alone is called for it once
// and then no more: the city's thousands of colliders and renderers cost nothing per frame; the
// same goes for the stay events, which the physics delivers every step to whoever takes them.
// These empty ones are private here, so that no override can reach them.
class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyRequested_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After the parent of this object or of one of its ancestors changed (awake components only).
    virtual void OnTransformParentChanged() {}
    // The world was re-centred: every root moved by `move` (engine/core/WorldOrigin.h).
    virtual void OnOriginShift(const Vec3& /*move*/) {}

    // Physics events, delivered by the physics layer to the components of the collider's object
    // and of its body's object.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // Whether its class is known to leave OnTriggerStay (or OnCollisionStay) alone: once it was
    // called for it.
    bool IgnoresStay(bool trigger) const { return left_ >> (trigger ? kTriggerStay : kCollisionStay) & 1u; }

    // Named operations (see CD_OPERATIONS).
    virtual const Operations* GetOperations() const { return nullptr; }
    bool HasOperation(std::string_view name) const;
    // Runs the named operation; false (and a logged error) when the class has none by that name.
    bool CallOperation(std::string_view name, float argument = 0.0f);

    // Delayed calls of named operations, in scaled game time. They keep running while the object
    // is hidden and end with the component.
    void Invoke(std::string_view name, float seconds);
    void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Routines run until they finish, their object is hidden or destroyed, or they are stopped.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class PhysicsWorld; // delivers the stay events

    // The per-step callbacks, in the order of Engine's lists of them, then the stay events.
    enum Callback { kFixedUpdate, kUpdate, kLateUpdate, kCallbacks, kTriggerStay = kCallbacks, kCollisionStay };
    virtual void FixedUpdate() { left_ |= 1u << kFixedUpdate; }
    virtual void Update() { left_ |= 1u << kUpdate; }
    virtual void LateUpdate() { left_ |= 1u << kLateUpdate; }
    virtual void OnTriggerStay(Collider&) { left_ |= 1u << kTriggerStay; }
    virtual void OnCollisionStay(const Collision&) { left_ |= 1u << kCollisionStay; }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool destroyRequested_ = false;
    unsigned left_ = 0;          // bit per Callback its class does not override, once known
    int callIndex_[kCallbacks] = {-1, -1, -1}; // slot in the engine's list of each callback
};

// The component as a T, or null. A final T is told by its exact type, which costs far less than
// a cast; the layout pass and the component lookups ask this thousands of times a frame. The
// engine and the game are static libraries linked into one program, so each class has one
// type_info and its address tells it (type_info's == compares the names' text on a mismatch).
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

} // namespace engine
