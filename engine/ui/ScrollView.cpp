#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"

namespace engine {

const RectTransform* ScrollView::Viewport() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

bool ScrollView::Handles(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag;
}

Vec2 ScrollView::Clamp(const Vec2& anchored) const {
    if (!clamped) return anchored;
    const RectTransform* vp = Viewport();
    // The content's rect in the viewport's space, were it at `anchored`.
    Vec2 offset = anchored - content->AnchoredPosition();
    Rect c = content->LocalRect();
    Vec2 at = Vec2(content->transform().LocalPosition()) + offset;
    Rect area = vp->LocalRect();
    Vec2 out = anchored;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = at[axis] + c.min[axis];
        float size = c.Size()[axis];
        // Larger content must cover the viewport; smaller content must stay inside it.
        float a = area.min[axis], b = area.max[axis] - size;
        float wanted = Mathf::Clamp(lo, std::min(a, b), std::max(a, b));
        out[axis] += wanted - lo;
    }
    return out;
}

void ScrollView::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    const RectTransform* vp = Viewport();
    if (!content || !vp) return;
    Vec2 local;
    if (type == PointerEventType::BeginDrag) {
        // From where the finger went down, so the content stays under it.
        if (!vp->ScreenToLocal(data.pressPosition, startPointer_)) return;
        startContent_ = content->AnchoredPosition();
    }
    if (!vp->ScreenToLocal(data.position, local)) return;
    Vec2 moved = local - startPointer_;
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    content->SetAnchoredPosition(Clamp(startContent_ + moved));
}

} // namespace engine
