#pragma once
#include "engine/render/Bitmap.h"
#include "engine/render/UiGeometry.h"
#include "engine/text/TextEngine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Draws text into UI geometry from the glyph atlas: one quad per glyph on the page's texture.
// Keeps a coverage texture per atlas page, refreshed from the atlas before each frame is drawn.
class TextPainter {
public:
    explicit TextPainter(TextEngine& text) : text_(text) {}

    TextEngine& Text() { return text_; }

    // Lays text out in box (pixels, from the top left, y down; boxWidth and boxHeight of options
    // are taken from it) and adds its glyphs. Returns the layout.
    TextLayout Paint(std::string_view text, LayoutOptions options, const UiRect& box, const Vec4& color,
                     UiGeometry& out);
    // Copies the atlas pages that changed into their textures.
    void SyncPages();

private:
    Bitmap* Page(int index);

    TextEngine& text_;
    std::vector<std::unique_ptr<Bitmap>> pages_;
};

} // namespace engine
