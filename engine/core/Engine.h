#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// CPU time spent in the last frame's phases, in milliseconds.
struct FrameTiming {
    double update = 0;  // component callbacks, routines, delayed calls
    double physics = 0; // systems' fixed steps
    double render = 0;  // systems' render
    int fixedSteps = 0;
};

// Owns every object and runs the frame:
//   input -> fixed steps (FixedUpdate, physics, events) -> Update -> due routines ->
//   due delayed calls -> LateUpdate -> render -> destroy what was destroyed -> load a requested scene.
// One engine runs at a time; static helpers (Time, GameObject::Find, Destroy) use it.
class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame that advances real time by unscaledDelta seconds.
    void Frame(float unscaledDelta);

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    GameObject* Instantiate(const GameObject& original, Transform* parent);

    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // Scenes by build index. LoadScene happens at the end of the current frame.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    void LoadScene(int buildIndex);
    void LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    const std::string& ActiveSceneName() const;

    // Systems are owned by the engine and called in the order added. None is ever removed, so the
    // first system of a type, once found, is remembered: the UI and the input ask for theirs many
    // times a frame.
    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T> T* GetSystem() const {
        static const size_t slot = NextSystemSlot();
        if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1, nullptr);
                foundSystems_[slot] = const_cast<std::remove_const_t<T>*>(t);
                return t;
            }
        return nullptr;
    }

    // Safe from any thread: the work runs on the main thread at the start of the next frame, after
    // the systems' BeginFrame.
    void PostToMainThread(std::function<void()> work) { mainThread_.Post(std::move(work)); }

    // The floating origin's state (read through engine::WorldOrigin).
    const Vec3& OriginOffset() const { return originOffset_; }
    int OriginShifts() const { return originShifts_; }
    void ShiftOrigin(const Vec3& move);

    const FrameTiming& LastFrameTiming() const { return timing_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Time state (read through engine::Time).
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1.0f, maximumDeltaTime = 1.0f / 3.0f;
        double fixedAccumulator = 0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& GetClock() { return clock_; }

    // Internal hooks for Component and GameObject.
    void ComponentAttached(Component& c);
    void ObjectActivationChanged(GameObject& root);
    void ComponentEnabledChanged(Component& c);
    void ScheduleInvoke(Component& c, std::string_view name, double delay, double repeat);
    void CancelInvokes(const Component& c, std::string_view name, bool allNames);
    bool HasInvoke(const Component& c, std::string_view name, bool anyName) const;
    RoutineId StartRoutine(Component& c, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& c);
    void StopRoutinesOf(const GameObject& o);

private:
    static size_t NextSystemSlot(); // one per type GetSystem is asked for
    struct Invocation {
        Ref<Component> target;
        std::string name;
        double repeat;
        std::uint64_t seq;
    };
    struct RunningRoutine {
        std::uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        GameObject* object;
    };

    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void RunStarts();
    void CallLive(int callback);
    void RunInvokes();
    void ResumeRoutines(Routine::Wait kind);
    void Resume(std::uint64_t id);
    void EndRoutine(std::vector<RunningRoutine>::iterator it);
    void DestroyPending();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void DoLoadScene(int buildIndex);
    void MoveWorld(const Vec3& flat);
    void CompactLive();
    void LeaveList(Component& c, int callback);
    void ActivateComponents(GameObject& o);
    void WakeCreated(const std::vector<Ref<GameObject>>& created);
    Ref<GameObject> TrackCreated(GameObject* o);

    Clock clock_;
    FrameTiming timing_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Enabled components of active objects, one list per per-step callback (Component::Callback),
    // each in the order they were enabled; a component leaves a list once it shows it has no
    // such callback.
    std::array<std::vector<Component*>, Component::kCallbacks> live_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::uint64_t resumingRoutine_ = 0;
    bool resumingStopped_ = false;
    std::multimap<double, Invocation> invokes_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t nextSeq_ = 1, nextRoutineId_ = 1;
    std::map<int, std::pair<std::string, SceneBuilder>> scenes_;
    int activeScene_ = -1;
    int requestedScene_ = -1;
    Vec3 originOffset_{0.0f};
    int originShifts_ = 0;
    bool deferAwake_ = false;
    std::vector<Ref<GameObject>>* collecting_ = nullptr; // objects created while awakes are deferred
    bool liveHasHoles_ = false;
    bool quitRequested_ = false;
    MainThreadQueue mainThread_; // outlives the systems, whose threads may still post
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<void*> foundSystems_; // by the slot of each type GetSystem was asked for
    Engine* previous_ = nullptr;
};

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

} // namespace engine
