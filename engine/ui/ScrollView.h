#pragma once
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Drags its content (a child of the viewport) along the allowed axes. Clamped: content larger
// than the viewport cannot be dragged past its edges, smaller content stays inside. The
// viewport is the scroll view's own rect unless set; give it a RectMask to cut the content off.
class ScrollView : public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool clamped = true;

    bool Handles(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    const RectTransform* Viewport() const;
    Vec2 Clamp(const Vec2& position) const;

    Vec2 startContent_{0.0f};
    Vec2 startPointer_{0.0f};
};

} // namespace engine
