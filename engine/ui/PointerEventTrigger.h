#pragma once
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <vector>

namespace engine {

// Hands raw pointer events to whoever asked: handlers added in code get the pointer id and
// position, operations bound in a layout file are run by name. It takes only the event types it
// has entries for, so a trigger listening to Down alone does not take drags from a scroll view
// above it.
class PointerEventTrigger : public PointerHandler {
public:
    using Handler = std::function<void(const PointerEventData&)>;

    void Add(PointerEventType type, Handler handler);
    void Bind(PointerEventType type, OperationBinding binding);

    bool Handles(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    struct Entry {
        PointerEventType type;
        Handler handler;          // set for handlers added in code,
        OperationBinding binding; // used when there is none
    };
    std::vector<Entry> entries_;
};

} // namespace engine
