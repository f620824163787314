#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The registration rule of scene-wide controllers, called from the class's Awake:
// if the class-wide reference points to a live component, that registered component is destroyed
// and the reference stays as it is (so it reads null once the destruction is done); otherwise the
// newcomer becomes the registered instance. Returns whether the newcomer was registered.
template <class T> bool RegisterSingleInstance(Ref<T>& instance, T* newcomer) {
    if (T* registered = instance.get(); registered && registered != newcomer && !registered->IsDestroyed()) {
        Destroy(registered);
        return false;
    }
    instance = newcomer;
    return true;
}

} // namespace engine
