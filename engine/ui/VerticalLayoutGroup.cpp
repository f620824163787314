/*
 * Works out the size each active child should get as a list of slots, then uses that list in two
 * ways. The preferred-size queries take its widest entry or its total height, and Arrange walks it
 * from the top edge down and writes each child's rect. A slot's width is settled before its
 * height, because a preferred height is asked for at that width. Nothing is kept between calls, so
 * the slots' raw pointers live only as long as one call.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Children that are inactive or have no RectTransform get no slot, so they take no spacing either.
// With controlled, unexpanded widths a child that prefers 420 in an inner width of 300 gets 300.
std::vector<VerticalLayoutGroup::Slot> VerticalLayoutGroup::Slots(const Vec2& ownSize) const {
    const float innerWidth = ownSize.x - padding.left - padding.right;
    std::vector<Slot> slots;
    for (Transform* t : transform().Children()) {
        GameObject& child = t->gameObject();
        if (!child.ActiveSelf()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        const ContentSizeFitter* fitter = ContentSizeFitter::On(child);
        Vec2 own = rt->SizeIn(ownSize);
        float width = own.x;
        if (childControlWidth)
            width = childForceExpandWidth ? innerWidth : std::min(LayoutUtility::PreferredWidth(*rt), innerWidth);
        else if (fitter && fitter->horizontalFit == FitMode::PreferredSize)
            width = LayoutUtility::PreferredWidth(*rt);
        float height = own.y;
        if (childControlHeight || (fitter && fitter->verticalFit == FitMode::PreferredSize))
            height = LayoutUtility::PreferredHeight(*rt, width);
        slots.push_back({rt, {width, height}});
    }
    return slots;
}

float VerticalLayoutGroup::StackHeight(const std::vector<Slot>& slots) const {
    float total = 0;
    for (const Slot& s : slots) total += s.size.y;
    // Gaps lie only between slots: three slots at spacing 10 add 20. The max keeps the unsigned
    // count from wrapping round when the list is empty.
    return total + spacing * static_cast<float>(std::max<size_t>(slots.size(), 1) - 1);
}

float VerticalLayoutGroup::PreferredWidth() const {
    const RectTransform* own = GetComponent<RectTransform>();
    float widest = 0;
    for (const Slot& s : Slots(own ? own->Size() : Vec2(0.0f))) {
        // A controlled slot width is already stretched or cut to the present inner width, so the
        // child is asked for its own preferred width instead.
        float w = childControlWidth ? LayoutUtility::PreferredWidth(*s.rect) : s.size.x;
        widest = std::max(widest, w);
    }
    return padding.left + padding.right + widest;
}

float VerticalLayoutGroup::PreferredHeight(float width) const {
    const RectTransform* own = GetComponent<RectTransform>();
    Vec2 size(width, own ? own->Size().y : 0.0f);
    return padding.top + padding.bottom + StackHeight(Slots(size));
}

void VerticalLayoutGroup::Arrange(const RectTransform& rect) const {
    Rect r = rect.LocalRect();
    std::vector<Slot> slots = Slots(r.Size());
    if (slots.empty()) return;
    // Mirrored, the sides swap: the padding and where narrower children sit across.
    const bool mirrored = rect.Mirrored();
    const float padLeft = mirrored ? padding.right : padding.left, padRight = mirrored ? padding.left : padding.right;
    const float across = mirrored ? 1.0f - HorizontalFraction(childAlignment) : HorizontalFraction(childAlignment);
    const Rect inner{{r.min.x + padLeft, r.min.y + padding.bottom}, {r.max.x - padRight, r.max.y - padding.top}};
    float free = inner.Size().y - StackHeight(slots);
    if (childControlHeight && childForceExpandHeight && free > 0) {
        // The spare height is split evenly: 60 left over among three children makes each 20
        // taller.
        for (Slot& s : slots) s.size.y += free / static_cast<float>(slots.size());
        free = 0;
    }
    // Local y grows upward, so the stack starts at the top edge and moves down by its share of the
    // spare height. When the children are too tall, free is negative and counts as 0 here, so they
    // start at the top and run out past the bottom.
    float top = inner.max.y - std::max(free, 0.0f) * (1.0f - VerticalFraction(childAlignment));
    for (const Slot& s : slots) {
        float left = inner.min.x + (inner.Size().x - s.size.x) * across;
        s.rect->SetRectInParent({{left, top - s.size.y}, {left + s.size.x, top}});
        top -= s.size.y + spacing;
    }
}

} // namespace engine
