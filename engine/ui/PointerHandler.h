#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

enum class PointerEventType : uint8_t { Down, Up, Click, BeginDrag, Drag, EndDrag, Enter, Exit };

// One pointer event. Positions are screen pixels, origin bottom-left, y up. The mouse is
// pointer 0; touches are numbered by the platform.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};         // since the previous event of this pointer
    Vec2 pressPosition{0.0f}; // where it went down
};

// A UI component that takes pointer events. The event system finds, for each event, the nearest
// handler of that event on the touched object or above it (see UiEventSystem).
class PointerHandler : public Component {
public:
    virtual bool Handles(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

} // namespace engine
