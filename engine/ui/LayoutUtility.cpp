/*
 * Answers how large an element wants to be by asking its enabled vertical layout group first, its
 * enabled label next, and falling back to the rect's present size.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

float LayoutUtility::PreferredWidth(const RectTransform& rect) {
    const GameObject& o = rect.gameObject();
    // A group outranks a label on the same object, and a disabled component is passed over as if
    // absent.
    if (auto* group = o.GetComponent<VerticalLayoutGroup>(); group && group->Enabled()) return group->PreferredWidth();
    if (auto* label = o.GetComponent<Label>(); label && label->Enabled()) return label->PreferredWidth();
    return rect.Size().x;
}

float LayoutUtility::PreferredHeight(const RectTransform& rect, float width) {
    const GameObject& o = rect.gameObject();
    if (auto* group = o.GetComponent<VerticalLayoutGroup>(); group && group->Enabled())
        return group->PreferredHeight(width);
    if (auto* label = o.GetComponent<Label>(); label && label->Enabled()) return label->PreferredHeight(width);
    // The offered width has no influence on this fallback.
    return rect.Size().y;
}

} // namespace engine
