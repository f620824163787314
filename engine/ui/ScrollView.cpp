#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"

namespace engine {

const RectTransform* ScrollView::Viewport() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

bool ScrollView::Handles(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag;
}

// Positions here are the content's place in the viewport's parent space (its Transform's local
// position), which follow the finger whether or not the layout is mirrored.
Vec2 ScrollView::Clamp(const Vec2& position) const {
    if (!clamped) return position;
    const RectTransform* vp = Viewport();
    Rect c = content->LocalRect();
    Rect area = vp->LocalRect();
    Vec2 out = position;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = position[axis] + c.min[axis];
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
        startContent_ = Vec2(content->transform().LocalPosition());
    }
    if (!vp->ScreenToLocal(data.position, local)) return;
    Vec2 moved = local - startPointer_;
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    const Vec2 at = Clamp(startContent_ + moved);
    content->transform().SetLocalPosition(Vec3(at, content->transform().LocalPosition().z));
}

} // namespace engine
