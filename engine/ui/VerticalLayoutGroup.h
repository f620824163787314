#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Stacks the active children top to bottom inside the padding, spacing apart, on every layout
// pass. Widths: with childControlWidth the group sets them (the inner width with
// childForceExpandWidth, else each child's preferred width up to it); without, each child keeps
// its own. Heights likewise with childControlHeight / childForceExpandHeight (the extra height
// shared out). A child with a ContentSizeFitter counts at its preferred size on fitted axes.
// childAlignment places children across and the stack along when they leave room; on a mirrored
// group the left and right of both the padding and the alignment swap.
class VerticalLayoutGroup final : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    // For content-size fitting of the group's own element.
    float PreferredWidth() const;
    float PreferredHeight(float width) const;
    // Places the children inside the group's rect.
    void Arrange(const RectTransform& rect) const;

private:
    struct Slot {
        RectTransform* rect;
        Vec2 size;
    };
    std::vector<Slot> Slots(const Vec2& ownSize) const;
    float StackHeight(const std::vector<Slot>& slots) const;
};

} // namespace engine
