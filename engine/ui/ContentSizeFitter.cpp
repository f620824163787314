/*
 * Applies preferred sizes to a rect, width before height, and looks up the fitter that is in force
 * on an object.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Apply(RectTransform& rect) const {
    if (horizontalFit == FitMode::PreferredSize) rect.SetSizeWithCurrentAnchors(0, LayoutUtility::PreferredWidth(rect));
    // Reads the width back after the line above may have changed it, so wrapped text gets the
    // height for its new width.
    if (verticalFit == FitMode::PreferredSize)
        rect.SetSizeWithCurrentAnchors(1, LayoutUtility::PreferredHeight(rect, rect.Size().x));
}

const ContentSizeFitter* ContentSizeFitter::On(const GameObject& object) {
    auto* fitter = object.GetComponent<ContentSizeFitter>();
    return fitter && fitter->Enabled() ? fitter : nullptr;
}

} // namespace engine
