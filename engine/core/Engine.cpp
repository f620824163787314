/*
 * Drives the life of objects and components, their delayed calls and routines, and scene loads,
 * all paced by Frame. Callbacks may create, hide or destroy almost anything, so the code is built
 * around deferral: Destroy only marks and queues, and DestroyPending frees later; lists being
 * walked get null holes that CompactLive closes afterwards; routines are looked up again by id
 * after they have run. Instantiate and DoLoadScene hold back Awake through deferAwake_ and
 * collecting_ until a whole tree or scene exists, then WakeCreated activates it.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>

namespace engine {

namespace {
Engine* g_current = nullptr;
// Shared by every engine in the program; while it is null, Instantiate leaves the references in
// copied components as the cloners made them.
ReferenceRemapper g_remapper = nullptr;
// Frame lengths arrive as floats; a due time reached within a microsecond counts as reached.
constexpr double kTimeEpsilon = 1e-6;

// Only the difference between two readings has a meaning, since a steady clock counts from an
// arbitrary point.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Engines nest like a stack: a new one becomes current and remembers the one before, which the
// destructor restores. They must therefore be destroyed in the reverse order of their creation.
Engine::Engine() : previous_(g_current) { g_current = this; }

// Slot numbers are shared by all engines, while the table they index belongs to each engine. The
// counter is atomic because the first GetSystem calls for two types may come from different
// threads.
size_t Engine::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::~Engine() {
    // Objects go before the systems, so OnDisable and OnDestroy can still reach every system.
    for (GameObject* root : RootObjects()) Destroy(root);
    DestroyPending();
    // Last added first; one going away may still ask for those that remain.
    while (!systems_.empty()) {
        // The remembered pointers are dropped before each removal, including those looked up again
        // during the previous one, so GetSystem cannot return a system that is already gone.
        foundSystems_.clear();
        systems_.pop_back();
    }
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// ---- objects ------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    // Inside Instantiate or a scene build the object is noted, so that WakeCreated can activate it
    // when the build is complete.
    if (collecting_) collecting_->push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

// Returns a list of its own, so callers may destroy or move roots while going through it. Dead
// objects are left out because DestroyNow detaches the top of a tree, which would make it look
// like a root until DestroyPending erases it.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().Parent() && !o->dead_) roots.push_back(o.get());
    return roots;
}

// Goes through objects in order of creation, so the oldest match wins when several share a name.
// Hidden objects and those marked for destruction are not found.
GameObject* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->ActiveInHierarchy() && !o->IsDestroyed() && o->Name() == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->ActiveInHierarchy() && !o->IsDestroyed() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->ActiveInHierarchy() && !o->IsDestroyed() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

// Works in three stages: copy the tree with Awake held back, redirect references from originals to
// copies, then wake the copies. Awake thus sees a complete tree. The previous collecting_ and
// deferAwake_ are saved, because this may run inside a scene build.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    std::vector<Ref<GameObject>> created;
    auto* outer = collecting_;
    collecting_ = &created;
    bool wasDeferred = deferAwake_;
    deferAwake_ = true;
    CopyMap copies;
    std::vector<Component*> components;
    std::function<GameObject*(const GameObject&, Transform*)> copy = [&](const GameObject& src, Transform* into) {
        GameObject* o = CreateObject(src.Name(), nullptr);
        copies[&src] = o;
        o->tag_ = src.tag_;
        o->layer_ = src.layer_;
        o->activeSelf_ = src.activeSelf_;
        o->transform().SetLocalScale(src.transform().LocalScale());
        // With a parent the local placement is kept, without one the world placement. Take an
        // original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0): copied
        // without a parent it stands at (11, 0, 0), copied under a similar parent at (5, 0, 0) it
        // stands at (6, 0, 0).
        if (into) {
            o->transform().SetParent(into, false);
            o->transform().SetLocalPosition(src.transform().LocalPosition());
            o->transform().SetLocalRotation(src.transform().LocalRotation());
        } else {
            o->transform().SetPositionAndRotation(src.transform().Position(), src.transform().Rotation());
        }
        // Done before components are attached, so the flag they are judged by already matches the
        // new parent and activeSelf_.
        ObjectActivationChanged(*o);
        for (size_t i = 0; i < src.components_.size(); ++i) {
            if (src.components_[i]->IsDestroyed()) continue;
            // cloners_ runs parallel to components_. A component without a cloner is left out with
            // a warning and the rest of the object is still copied.
            if (!src.cloners_[i]) {
                Log::Warning("Instantiate: a component of '", src.Name(), "' cannot be copied");
                continue;
            }
            // The cloner goes along with the copy, so the copy can itself be instantiated.
            Component* c = o->Attach(src.cloners_[i](*src.components_[i]), src.cloners_[i]);
            copies[src.components_[i].get()] = c;
            components.push_back(c);
        }
        for (Transform* child : src.transform().Children()) copy(child->gameObject(), &o->transform());
        return o;
    };
    GameObject* root = copy(original, parent);
    // Has to wait for the whole tree: a component may refer to an object or component that was
    // copied after it, and copies is only complete now.
    if (g_remapper)
        for (Component* c : components) g_remapper(*c, copies);
    deferAwake_ = wasDeferred;
    collecting_ = outer;
    // A copy made during an outer build is handed to that build's list and wakes together with it.
    if (outer)
        outer->insert(outer->end(), created.begin(), created.end());
    else
        WakeCreated(created);
    return root;
}

// Wakes in order of creation, so a copied parent comes before its children. Each object is tested
// just before its turn, since the Awake of an earlier one may have hidden or destroyed it.
void Engine::WakeCreated(const std::vector<Ref<GameObject>>& created) {
    for (auto& ref : created)
        if (GameObject* o = ref.get(); o && o->ActiveInHierarchy() && !o->IsDestroyed()) ActivateComponents(*o);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Engine::ComponentAttached(Component& c) {
    if (c.owner_->ActiveInHierarchy() && !deferAwake_) ActivateComponents(*c.owner_);
}

// Can be entered again for the same object, for instance when an Awake attaches another component.
// The awoken_ and enabledCalled_ flags keep a callback from running twice, and the index loop
// copes with the vector growing.
void Engine::ActivateComponents(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyRequested_) continue;
        if (!c.awoken_) {
            // Stays asleep for now; WakeCreated comes back for it. Components that are already
            // awake can still be enabled.
            if (deferAwake_) continue;
            Wake(c);
            // Awake may have hidden the object, and the remaining components must then wait until
            // it is shown again.
            if (!o.ActiveInHierarchy()) return;
        }
        if (c.enabled_ && !c.enabledCalled_) {
            Enable(c);
            if (!o.ActiveInHierarchy()) return;
        }
    }
}

void Engine::Wake(Component& c) {
    // Set before the call, so that a nested activation pass doesn't wake the component a second
    // time.
    c.awoken_ = true;
    c.Awake();
}

// The flag and list slots are set before OnEnable runs, so an OnEnable that switches its component
// off again finds everything Disable has to undo.
void Engine::Enable(Component& c) {
    c.enabledCalled_ = true;
    for (int k = 0; k < Component::kCallbacks; ++k) {
        // The class has already shown that it leaves this callback empty, so the component is not
        // listed for it again.
        if (c.left_ >> k & 1u) continue;
        c.callIndex_[k] = static_cast<int>(live_[k].size());
        live_[k].push_back(&c);
    }
    // Enabling, disabling and enabling again before the first Start queues the component twice;
    // RunStarts skips the second entry because started_ is set by then.
    if (!c.started_) pendingStart_.push_back(&c);
    c.OnEnable();
}

void Engine::Disable(Component& c) {
    c.enabledCalled_ = false;
    for (int k = 0; k < Component::kCallbacks; ++k) LeaveList(c, k);
    c.OnDisable();
}

// Works from the top down, since each object reads its parent's stored activeInHierarchy_. Where
// the result doesn't change the walk ends: a child with activeSelf_ false stays hidden when its
// parent is shown, and its subtree is not visited.
void Engine::ObjectActivationChanged(GameObject& o) {
    Transform* parent = o.transform().Parent();
    bool now = o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (now) {
        ActivateComponents(o);
        if (!o.activeInHierarchy_) return; // an Awake or OnEnable hid it again
    } else {
        for (size_t i = 0; i < o.components_.size(); ++i)
            if (o.components_[i]->enabledCalled_) Disable(*o.components_[i]);
        // Hiding ends the object's routines, while delayed calls stay scheduled.
        StopRoutinesOf(o);
    }
    // A copy, because the callbacks run below may add, remove or move children.
    std::vector<Transform*> children = o.transform().Children();
    for (Transform* child : children) ObjectActivationChanged(child->gameObject());
}

void Engine::ComponentEnabledChanged(Component& c) {
    // A component that is hidden or not yet awake needs nothing here: ActivateComponents reads
    // enabled_ when its time comes.
    if (!c.owner_->ActiveInHierarchy() || !c.awoken_ || c.destroyRequested_) return;
    if (c.enabled_ && !c.enabledCalled_)
        Enable(c);
    else if (!c.enabled_ && c.enabledCalled_)
        Disable(c);
}

// Takes the queue in batches, because a Start may enable further components, which land in the
// emptied queue for the next pass. After 64 passes the rest waits for the next call, so an endless
// chain of Starts cannot hang the frame. A component disabled before its turn is dropped and
// queued again by Enable.
void Engine::RunStarts() {
    for (int guard = 0; !pendingStart_.empty() && guard < 64; ++guard) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (!c || c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::LeaveList(Component& c, int k) {
    if (c.callIndex_[k] < 0) return;
    // Leaves a hole rather than erasing, so the positions of the others stay right while CallLive
    // may be walking this list.
    live_[k][static_cast<size_t>(c.callIndex_[k])] = nullptr;
    c.callIndex_[k] = -1;
    liveHasHoles_ = true;
}

void Engine::CallLive(int k) {
    std::vector<Component*>& list = live_[k];
    // The callback number is also its bit in left_: kUpdate is 1, so bit is 2, the bit that
    // Component's own empty Update sets.
    const unsigned bit = 1u << k;
    // The length is fixed up front: components enabled during the walk are appended behind it and
    // wait for the next one.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->destroyRequested_) continue;
        switch (k) {
        case Component::kFixedUpdate: c->FixedUpdate(); break;
        case Component::kUpdate: c->Update(); break;
        default: c->LateUpdate(); break;
        }
        // The empty callback of Component ran (and did nothing else): not called again.
        if (c->left_ & bit) LeaveList(*c, k);
    }
    CompactLive();
}

// Moves the remaining entries forward in their order and corrects their slots: A, null, B becomes
// A, B, and B's callIndex_ goes from 2 to 1. Entries change position, so no walk over these lists
// may be under way.
void Engine::CompactLive() {
    if (!liveHasHoles_) return;
    for (int k = 0; k < Component::kCallbacks; ++k) {
        std::vector<Component*>& list = live_[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->callIndex_[k] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    liveHasHoles_ = false;
}

// ---- destruction --------------------------------------------------------------------------------

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    // The whole tree is marked at once, so lookups skip it from now on, but only its top is
    // queued. The components are not marked here and keep getting their callbacks until DestroyNow
    // reaches them.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyRequested_ = true;
        for (Transform* c : o.transform().Children()) mark(c->gameObject());
    };
    mark(*object);
    destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    destroyComponents_.push_back(component);
}

// OnDisable comes before OnDestroy, and a component that never woke gets neither. Routines and
// delayed calls are cleared afterwards, which also catches those started in OnDestroy.
// pendingStart_ holds plain pointers, so its entries must be nulled before the component is freed.
void Engine::DestroyComponentNow(Component& c) {
    if (c.enabledCalled_) Disable(c);
    if (c.awoken_) c.OnDestroy();
    StopRoutinesOf(c);
    CancelInvokes(c, {}, true);
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

// Three passes over the tree: disable everything, then call every OnDestroy, then end the
// lifetimes. Splitting them lets a component reach the rest of its tree from its last callbacks.
// Memory is not released here: dead_ tells DestroyPending what to erase.
void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        tree.push_back(&o);
        for (Transform* c : o.transform().Children()) collect(c->gameObject());
    };
    collect(root);
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c->enabledCalled_) Disable(*c);
    for (GameObject* o : tree) {
        StopRoutinesOf(*o);
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // From here on ComponentEnabledChanged ignores the component, so an OnDestroy cannot
            // switch it or a later one on again.
            c.destroyRequested_ = true;
            if (c.awoken_) c.OnDestroy();
            StopRoutinesOf(c);
            CancelInvokes(c, {}, true);
            std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
        }
    }
    for (GameObject* o : tree) {
        for (auto& c : o->components_) c->EndLifetime();
        o->EndLifetime();
        o->dead_ = true;
    }
    root.transform().Detach();
}

// Repeats because OnDisable and OnDestroy may queue more; after 64 passes what is left stays
// queued for the next call. The queues are swapped out first, so they can be added to while a
// batch is handled.
void Engine::DestroyPending() {
    bool any = false;
    for (int guard = 0; (!destroyObjects_.empty() || !destroyComponents_.empty()) && guard < 64; ++guard) {
        any = true;
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            // Already gone, for example together with its object in an earlier pass.
            if (!c) continue;
            GameObject& owner = *c->owner_;
            DestroyComponentNow(*c);
            c->EndLifetime();
            auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                   [c](auto& p) { return p.get() == c; });
            // The index is taken before erasing, as the matching cloner has to go too; otherwise
            // later components would be paired with the wrong one.
            size_t index = static_cast<size_t>(it - owner.components_.begin());
            owner.components_.erase(it);
            owner.cloners_.erase(owner.cloners_.begin() + static_cast<long>(index));
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& ref : objs)
            if (GameObject* o = ref.get()) DestroyNow(*o);
    }
    if (any) {
        // Objects are freed only after all passes, so plain pointers to them stay usable by the
        // callbacks in between.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
        CompactLive();
    }
}

// ---- delayed calls ------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& c, std::string_view name, double delay, double repeat) {
    if (!c.HasOperation(name)) {
        Log::Error("Invoke: '", c.gameObject().Name(), "' has no operation named '", name, "'");
        return;
    }
    // Keyed by absolute due time: at time 10 a delay of 2.5 gives 12.5, and a negative delay
    // counts as 0. Calls due at the same time keep the order they were scheduled in.
    invokes_.emplace(clock_.time + std::max(0.0, delay), Invocation{&c, std::string(name), repeat, nextSeq_++});
}

void Engine::CancelInvokes(const Component& c, std::string_view name, bool allNames) {
    // Also sweeps out calls whose target no longer exists, whoever they belonged to.
    std::erase_if(invokes_, [&](const auto& e) {
        Component* t = e.second.target.get();
        return !t || (t == &c && (allNames || e.second.name == name));
    });
}

bool Engine::HasInvoke(const Component& c, std::string_view name, bool anyName) const {
    for (auto& [due, inv] : invokes_)
        if (inv.target.get() == &c && (anyName || inv.name == name)) return true;
    return false;
}

void Engine::RunInvokes() {
    const std::uint64_t boundary = nextSeq_; // calls scheduled now wait for a later frame
    for (;;) {
        // Starts from the front each time, because the operation just run may have added or
        // removed entries. Entries numbered from boundary on are passed over, and the search ends
        // at the first one not yet due.
        auto it = invokes_.begin();
        while (it != invokes_.end() && it->first <= clock_.time + kTimeEpsilon && it->second.seq >= boundary) ++it;
        if (it == invokes_.end() || it->first > clock_.time + kTimeEpsilon) break;
        double due = it->first;
        Invocation inv = std::move(it->second);
        invokes_.erase(it);
        Component* target = inv.target.get();
        if (!target) continue;
        // Scheduled again before the call, so the operation can cancel its own repetition. The
        // next time counts from the due time, not from now, which avoids drift: due at 1.0 with a
        // repeat of 0.1 and run at 1.35, it is next due at 1.1 and catches up by one call per
        // frame.
        if (inv.repeat > 0) invokes_.emplace(due + inv.repeat, Invocation{inv.target, inv.name, inv.repeat, nextSeq_++});
        target->CallOperation(inv.name);
    }
}

// ---- routines -----------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& c, Routine routine) {
    // From here the engine holds the handle and must destroy it on every path.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!c.gameObject().ActiveInHierarchy() || c.destroyRequested_) {
        Log::Warning("A routine cannot start on the hidden object '", c.gameObject().Name(), "'");
        h.destroy();
        return {};
    }
    std::uint64_t id = nextRoutineId_++;
    routines_.push_back({id, h, &c, &c.gameObject()});
    // The first stretch runs right here, so the routine may be over before the caller gets its id;
    // stopping that id later finds nothing and does nothing.
    Resume(id);
    return RoutineId{id};
}

// A coroutine must not be destroyed while it is executing, so the one being resumed is only
// flagged and keeps its entry until Resume removes it.
void Engine::EndRoutine(std::vector<RunningRoutine>::iterator it) {
    if (it->id == resumingRoutine_) {
        resumingStopped_ = true; // destroyed once it has suspended
        return;
    }
    it->handle.destroy();
    routines_.erase(it);
}

// Takes an id because the routine may start or stop others, which moves entries in routines_; the
// iterator is therefore looked up again afterwards. The outer values are saved since a routine
// that starts another one nests these calls.
void Engine::Resume(std::uint64_t id) {
    auto find = [&] { return std::find_if(routines_.begin(), routines_.end(), [id](auto& r) { return r.id == id; }); };
    auto it = find();
    if (it == routines_.end()) return;
    Routine::Handle h = it->handle;
    std::uint64_t outer = resumingRoutine_;
    bool outerStopped = resumingStopped_;
    resumingRoutine_ = id;
    resumingStopped_ = false;
    // The old wait is used up; ResumeRoutines never treats None as ready.
    h.promise().wait = Routine::Wait::None;
    h.resume();
    bool stopped = resumingStopped_;
    resumingRoutine_ = outer;
    resumingStopped_ = outerStopped;
    if (stopped || h.done()) {
        it = find();
        h.destroy();
        if (it != routines_.end()) routines_.erase(it);
    }
}

// Collects ids first, as resuming changes routines_; one that an earlier routine stopped is simply
// not found. Kind NextFrame also serves the timed waits. The frame test is strict: with waitFrame
// 7, a routine is ready from frame 8 at the earliest, even if its time has already come.
void Engine::ResumeRoutines(Routine::Wait kind) {
    std::vector<std::uint64_t> due;
    for (auto& r : routines_) {
        auto& p = r.handle.promise();
        bool ready = false;
        switch (p.wait) {
        case Routine::Wait::Seconds:
            ready = kind != Routine::Wait::NextFixedStep && clock_.frameCount > p.waitFrame && clock_.time + kTimeEpsilon >= p.wakeTime;
            break;
        case Routine::Wait::NextFrame: ready = kind != Routine::Wait::NextFixedStep && clock_.frameCount > p.waitFrame; break;
        case Routine::Wait::NextFixedStep: ready = kind == Routine::Wait::NextFixedStep; break;
        case Routine::Wait::None: break;
        }
        if (ready && r.owner) due.push_back(r.id);
    }
    for (std::uint64_t id : due) Resume(id);
}

void Engine::StopRoutine(RoutineId id) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id.value; });
    if (it != routines_.end()) EndRoutine(it);
}

void Engine::StopRoutinesOf(const Component& c) {
    // Runs backwards so that erasing an entry doesn't shift those still to be checked. Destroying
    // a routine runs the destructors of its locals, which may remove further entries, hence the
    // second range check.
    for (size_t i = routines_.size(); i-- > 0;) {
        if (i >= routines_.size()) continue;
        Component* owner = routines_[i].owner.get();
        if (!owner || owner == &c) EndRoutine(routines_.begin() + static_cast<long>(i));
    }
}

void Engine::StopRoutinesOf(const GameObject& o) {
    for (size_t i = routines_.size(); i-- > 0;) {
        if (i >= routines_.size()) continue;
        if (routines_[i].object == &o || !routines_[i].owner) EndRoutine(routines_.begin() + static_cast<long>(i));
    }
}

// ---- scenes -------------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

const std::string& Engine::ActiveSceneName() const {
    // Gives the returned reference something lasting to refer to when no scene is active.
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.first;
}

void Engine::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("LoadScene: no scene has build index ", buildIndex);
        return;
    }
    // Only noted here; Frame carries it out at its end. Of several requests in one frame the last
    // one wins.
    requestedScene_ = buildIndex;
}

// Destroys the old scene's objects before it returns, so it must not be called from a callback of
// one of them.
void Engine::LoadSceneNow(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("LoadScene: no scene has build index ", buildIndex);
        return;
    }
    DoLoadScene(buildIndex);
}

void Engine::DoLoadScene(int buildIndex) {
    // Cleared first, so a LoadScene made while the new scene is built or woken remains as a fresh
    // request for the end of the next frame.
    requestedScene_ = -1;
    // Systems are told while the old objects still exist.
    for (auto& s : systems_) s->SceneUnloading();
    for (GameObject* root : RootObjects())
        if (!root->SurvivesSceneLoad()) Destroy(root);
    DestroyPending();
    // The new scene is built in city coordinates: bring the survivors back to them.
    if (originOffset_ != Vec3(0.0f)) MoveWorld(originOffset_);
    activeScene_ = buildIndex;
    // Awake is held back until the builder has finished, so it can find objects that were created
    // later in the scene.
    std::vector<Ref<GameObject>> created;
    collecting_ = &created;
    deferAwake_ = true;
    scenes_[buildIndex].second(*this);
    deferAwake_ = false;
    collecting_ = nullptr;
    WakeCreated(created);
    for (auto& s : systems_) s->SceneLoaded();
}

void Engine::ShiftOrigin(const Vec3& move) {
    // Height is dropped: the world moves only along x and z.
    MoveWorld(Vec3(move.x, 0.0f, move.z));
    originShifts_++;
}

void Engine::MoveWorld(const Vec3& flat) {
    // Moving the roots carries their children along.
    for (GameObject* root : RootObjects())
        root->transform().SetLocalPosition(root->transform().LocalPosition() + flat);
    // The offset is what leads back to the original coordinates: a move of (-1000, 0, 0) leaves
    // (1000, 0, 0), and moving by that on the next scene load brings it to zero.
    originOffset_ -= flat;
    for (auto& object : objects_)
        for (auto& component : object->Components()) component->OnOriginShift(flat);
}

// ---- the frame ----------------------------------------------------------------------------------

void Engine::Frame(float unscaledDelta) {
    Clock& k = clock_;
    k.frameCount++;
    k.unscaledDeltaTime = std::max(0.0f, unscaledDelta);
    k.unscaledTime += k.unscaledDeltaTime;
    // A long stall is cut before scaling. With the default limit of a third of a second and time
    // scale 1, a 2 second frame advances game time by 0.333, which is 16 or 17 fixed steps of
    // 0.02, while unscaledTime takes the full 2 seconds.
    float dt = std::min(k.unscaledDeltaTime, k.maximumDeltaTime) * std::max(0.0f, k.timeScale);
    k.time += dt;
    timing_ = {};

    for (auto& s : systems_) s->BeginFrame();
    mainThread_.RunPosted();

    double t0 = NowMs();
    double physicsMs = 0;
    RunStarts();
    // Steps until fixedTime has caught up: from 0 to a time of 0.05 with steps of 0.02 it stops at
    // 0.04, and the missing 0.01 carries over. The time scale is read again for each step, so
    // pausing in FixedUpdate ends the loop.
    while (k.timeScale > 0 && k.fixedDeltaTime > 0 && k.fixedTime + k.fixedDeltaTime <= k.time + kTimeEpsilon) {
        k.fixedTime += k.fixedDeltaTime;
        k.inFixedStep = true;
        // Components enabled by the step before need their Start ahead of their first FixedUpdate.
        RunStarts();
        CallLive(Component::kFixedUpdate);
        double p0 = NowMs();
        for (auto& s : systems_) s->FixedStep(k.fixedDeltaTime);
        physicsMs += NowMs() - p0;
        ResumeRoutines(Routine::Wait::NextFixedStep);
        k.inFixedStep = false;
        timing_.fixedSteps++;
    }
    // Set only now, so during the fixed steps this field still holds the previous frame's value.
    k.deltaTime = dt;

    RunStarts();
    CallLive(Component::kUpdate);
    ResumeRoutines(Routine::Wait::NextFrame);
    RunInvokes();
    CallLive(Component::kLateUpdate);
    for (auto& s : systems_) s->EndOfFrameUpdate();
    double t1 = NowMs();

    for (auto& s : systems_) s->Render();
    double t2 = NowMs();

    // Comes after rendering, so objects destroyed during the frame stay valid for all its phases.
    DestroyPending();
    if (requestedScene_ >= 0) DoLoadScene(requestedScene_);
    timing_.physics = physicsMs;
    // Physics ran between t0 and t1, so it is taken out: 9 ms in all with 4 ms of physics gives 5.
    timing_.update = (t1 - t0) - physicsMs;
    timing_.render = t2 - t1;
}

// ---- free functions -----------------------------------------------------------------------------

void Destroy(GameObject* object) {
    // Uses the engine the object belongs to, which need not be the current one.
    if (object) object->engine().Destroy(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().engine().Destroy(component);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return original.engine().Instantiate(original, parent);
}

void SetReferenceRemapper(ReferenceRemapper remapper) { g_remapper = remapper; }

} // namespace engine
