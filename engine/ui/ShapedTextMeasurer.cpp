/*
 * Passes label measurements to the text engine's own layout and returns the resulting width and
 * height; empty text or a non-positive font size measures zero.
 */
#include "engine/ui/ShapedTextMeasurer.h"

#include "engine/text/TextEngine.h"

namespace engine {

Vec2 ShapedTextMeasurer::Measure(std::string_view text, int fontSize, float maxWidth, bool wrap,
                                 std::string_view language) {
    if (text.empty() || fontSize <= 0) return Vec2(0.0f);
    LayoutOptions options;
    options.pixelSize = fontSize;
    options.language = language;
    // Wrapping needs a positive width to break against.
    options.wrap = wrap && maxWidth > 0.0f;
    options.boxWidth = options.wrap ? maxWidth : 0.0f;
    TextLayout layout = text_.Layout(text, options);
    return Vec2(layout.width, layout.height);
}

} // namespace engine
