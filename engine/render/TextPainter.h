#pragma once
#include "engine/render/Bitmap.h"
#include "engine/render/UiGeometry.h"
#include "engine/text/TextEngine.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Draws text into UI geometry from the glyph atlas: one quad per glyph on the page's texture.
// Keeps a coverage texture per atlas page, refreshed from the atlas before each frame is drawn.
// A text painted again with the same options in a box of the same size is not laid out again:
// the layouts painted in a frame are kept through the next one.
class TextPainter {
public:
    explicit TextPainter(TextEngine& text) : text_(text) {}

    TextEngine& Text() { return text_; }

    // Lays text out in box (pixels, from the top left, y down; boxWidth and boxHeight of options
    // are taken from it) and adds its glyphs. Returns the layout, valid until the next NewFrame.
    const TextLayout& Paint(std::string_view text, LayoutOptions options, const UiRect& box, const Vec4& color,
                            UiGeometry& out);
    // Before a frame's painting: forgets the layouts the last frame did not paint.
    void NewFrame();
    // Copies the atlas pages that changed into their textures.
    void SyncPages();

    int LayoutsMade() const { return layoutsMade_; }

private:
    // A layout and each of its glyphs' atlas entries (they never move).
    struct Laid {
        TextLayout layout;
        std::vector<const AtlasGlyph*> glyphs;
        int frame = 0; // when last painted
    };

    Bitmap* Page(int index);
    const Laid& LayOut(std::string_view text, const LayoutOptions& options);

    TextEngine& text_;
    std::vector<std::unique_ptr<Bitmap>> pages_;
    std::unordered_map<std::string, Laid> laid_;
    std::string key_;
    int frame_ = 0;
    int layoutsMade_ = 0;
};

} // namespace engine
