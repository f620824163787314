#pragma once

namespace engine {

class RectTransform;

// The size an element asks for in layout: a vertical layout group's from its children, a
// label's from its text, any other element its current size.
class LayoutUtility {
public:
    static float PreferredWidth(const RectTransform& rect);
    static float PreferredHeight(const RectTransform& rect, float width);
};

} // namespace engine
