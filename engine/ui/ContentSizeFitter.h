#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;
class RectTransform;

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

// Sizes its element to what the element asks for (LayoutUtility) along the chosen axes, on every
// layout pass: a chat bubble with a label grows with its text. Code that animates such an
// element's size disables the fitter meanwhile (or puts the fitter on a child).
class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Apply(RectTransform& rect) const;
    // The object's enabled fitter, or null.
    static const ContentSizeFitter* On(const GameObject& object);
};

} // namespace engine
