/*
 * Links a number to the anchors of a fill and a handle, in both directions. A press or drag
 * becomes a fraction along the track, then a value, which is clamped, stored and shown through the
 * anchors. One pointer holds the slider from Down until its Up or until the slider is disabled.
 * Each LateUpdate clamps and redraws again, without notifying.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {
int Axis(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
} // namespace

float Slider::Clamped(float value) const {
    // Sorting the ends allows a range written backwards, such as 10 to 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = Mathf::Clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamped(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    float before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping, so pushing a slider already at its maximum further raises nothing.
    if (value_ == before) return;
    // Iterates a copy so a handler may change the list.
    std::vector<std::function<void(float)>> handlers = onValueChanged;
    for (auto& h : handlers) h(value_);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (minValue == maxValue) return 0.0f;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    const int axis = Axis(direction);
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        // At a quarter full, a reversed fill spans 0.75..1 and a normal one 0..0.25.
        if (Reversed(direction))
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        if (fill->AnchorMin() != lo || fill->AnchorMax() != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed(direction) ? 1.0f - n : n;
        if (handle->AnchorMin() != lo || handle->AnchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The range may have changed since the value was set.
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::OnDisable() {
    Selectable::OnDisable();
    holder_ = -1;
}

bool Slider::Handles(PointerEventType type) const {
    // Drag events are claimed as well, so that a scroll view above does not receive them.
    return type == PointerEventType::Drag || type == PointerEventType::BeginDrag || Selectable::Handles(type);
}

void Slider::SetFromPointer(const Vec2& screen) {
    // The track is the area the fill (or the handle) moves in.
    const RectTransform* track = GetComponent<RectTransform>();
    // The fill's parent is preferred, then the handle's; the slider's own rect serves when neither
    // has one.
    for (const Ref<RectTransform>& part : {fillRect, handleRect})
        if (part && part->transform().Parent())
            if (auto* parent = part->transform().Parent()->gameObject().GetComponent<RectTransform>()) {
                track = parent;
                break;
            }
    Vec2 local;
    if (!track || !track->ScreenToLocal(screen, local)) return;
    const int axis = Axis(direction);
    Rect r = track->LocalRect();
    float n = Mathf::InverseLerp(r.min[axis], r.max[axis], local[axis]);
    // A mirrored track runs the other way across (its fill's anchors are mirrored too).
    if (Reversed(direction) != (axis == 0 && track->Mirrored())) n = 1.0f - n;
    // SetValue does the limiting and rounding, and notifies only if the result differs.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, n));
}

void Slider::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    switch (type) {
    case PointerEventType::Down:
        // Pointer ids start at 0 for the mouse, so a negative holder means free. A second finger
        // cannot take over.
        if (holder_ < 0 && IsInteractable()) {
            holder_ = data.pointerId;
            SetFromPointer(data.position);
        }
        break;
    case PointerEventType::Drag:
        if (data.pointerId == holder_ && IsInteractable()) SetFromPointer(data.position);
        break;
    case PointerEventType::Up:
        // Released even if the slider stopped being interactable meanwhile, otherwise it would
        // stay held.
        if (data.pointerId == holder_) holder_ = -1;
        break;
    default: break;
    }
}

} // namespace engine
