/*
 * Resolves a binding by name at the moment it is invoked, scanning the engine's objects and
 * sending the operation to the first live match that supports it.
 */
#include "engine/ui/OperationBinding.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void OperationBinding::Invoke(Engine& engine) const {
    bool named = false;
    for (const auto& o : engine.Objects()) {
        // A same-named object without the operation does not end the search; it only decides which
        // error is logged.
        if (o->IsDestroyed() || o->Name() != object) continue;
        named = true;
        const auto& components = o->Components();
        if (std::any_of(components.begin(), components.end(),
                        [&](const auto& c) { return !c->IsDestroyed() && c->HasOperation(operation); })) {
            o->SendMessage(operation, argument);
            return;
        }
    }
    if (named)
        Log::Error("UI binding: no component of '", object, "' has the operation '", operation, "'");
    else
        Log::Error("UI binding: no object '", object, "' for the operation '", operation, "'");
}

} // namespace engine
