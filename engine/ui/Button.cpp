#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    Engine& engine = gameObject().engine();
    // Handlers may change the list (or destroy the button): run a copy.
    std::vector<std::function<void()>> handlers = onClick;
    std::vector<OperationBinding> bound = bindings;
    for (auto& h : handlers) h();
    for (auto& b : bound) b.Invoke(engine);
    return true;
}

} // namespace engine
