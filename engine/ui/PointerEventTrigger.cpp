/*
 * Keeps one list of entries, each with a code handler or a named binding, and plays the matching
 * ones in the order they were added.
 */
#include "engine/ui/PointerEventTrigger.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void PointerEventTrigger::Add(PointerEventType type, Handler handler) { entries_.push_back({type, std::move(handler), {}}); }

void PointerEventTrigger::Bind(PointerEventType type, OperationBinding binding) {
    entries_.push_back({type, nullptr, std::move(binding)});
}

bool PointerEventTrigger::Handles(PointerEventType type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void PointerEventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    // Iterating the member itself would break if a handler's Add reallocated it; an entry added
    // now first runs on the next event.
    std::vector<Entry> entries = entries_; // handlers may add entries
    Engine& engine = gameObject().engine();
    for (const Entry& e : entries) {
        if (e.type != type) continue;
        // Bind stores a null handler, which marks the entry as a binding.
        if (e.handler)
            e.handler(data);
        else
            e.binding.Invoke(engine);
    }
}

} // namespace engine
