/*
 * Passes a component's requests on to the engine that runs its object, and finds named operations
 * in the table its class supplies through GetOperations. Delayed calls and routines are kept by
 * the engine, not here, so those methods need a component that is already attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

// Setting the current value again does nothing, so OnEnable and OnDisable don't repeat. Before the
// component has an owner only the flag is stored; the engine reads it on activation.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->engine().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

bool Component::HasOperation(std::string_view name) const {
    const Operations* ops = GetOperations();
    return ops && ops->Find(name);
}

bool Component::CallOperation(std::string_view name, float argument) {
    const Operations* ops = GetOperations();
    const Operations::Call* call = ops ? ops->Find(name) : nullptr;
    if (!call) {
        Log::Error("'", owner_ ? owner_->Name() : std::string("?"), "' has no operation named '", name, "'");
        return false;
    }
    (*call)(*this, argument);
    return true;
}

// A repeat of 0 means the call runs once and is not scheduled again.
void Component::Invoke(std::string_view name, float seconds) { owner_->engine().ScheduleInvoke(*this, name, seconds, 0); }

void Component::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    owner_->engine().ScheduleInvoke(*this, name, seconds, repeatRate);
}

// The empty name is not compared with anything: the true flag selects calls of every name.
void Component::CancelInvoke() { owner_->engine().CancelInvokes(*this, {}, true); }
void Component::CancelInvoke(std::string_view name) { owner_->engine().CancelInvokes(*this, name, false); }
bool Component::IsInvoking() const { return owner_->engine().HasInvoke(*this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return owner_->engine().HasInvoke(*this, name, false); }

RoutineId Component::StartRoutine(Routine routine) { return owner_->engine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { owner_->engine().StopRoutine(id); }
void Component::StopAllRoutines() { owner_->engine().StopRoutinesOf(*this); }

} // namespace engine
