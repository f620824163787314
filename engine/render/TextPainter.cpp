#include "engine/render/TextPainter.h"

#include <cstring>

namespace engine {

Bitmap* TextPainter::Page(int index) {
    while (int(pages_.size()) <= index) {
        int size = text_.Atlas().PageSize();
        auto t = std::make_unique<Bitmap>(size, size, PixelFormat::R8);
        t->mipmaps = false;
        t->wrap = SampleWrap::Clamp;
        pages_.push_back(std::move(t));
    }
    return pages_[size_t(index)].get();
}

TextLayout TextPainter::Paint(std::string_view text, LayoutOptions options, const UiRect& box, const Vec4& color,
                              UiGeometry& out) {
    options.boxWidth = box.width;
    options.boxHeight = box.height;
    TextLayout layout = text_.Layout(text, options);
    GlyphAtlas& atlas = text_.Atlas();
    for (const PositionedGlyph& g : layout.glyphs) {
        const AtlasGlyph& a = atlas.Glyph(g.face, g.glyph, layout.pixelSize);
        if (a.page < 0) continue;
        UiRect quad{box.x + g.x + float(a.bearingX), box.y + g.y - float(a.bearingY), float(a.width), float(a.height)};
        out.AddGlyph(quad, {a.u0, a.v0, a.u1, a.v1}, color, Page(a.page));
    }
    out.CountItem();
    return layout;
}

void TextPainter::SyncPages() {
    GlyphAtlas& atlas = text_.Atlas();
    bool changed = false;
    for (int i = 0; i < atlas.PageCount(); ++i) {
        AtlasRect dirty = atlas.DirtyRect(i);
        if (dirty.Empty()) continue;
        Bitmap& t = *Page(i);
        size_t size = size_t(atlas.PageSize());
        for (int y = dirty.y0; y < dirty.y1; ++y) {
            size_t row = size_t(y) * size;
            std::memcpy(&t.pixels[row + size_t(dirty.x0)], atlas.PagePixels(i) + row + dirty.x0, size_t(dirty.x1 - dirty.x0));
        }
        t.MarkChanged();
        changed = true;
    }
    if (changed) atlas.MarkClean();
}

} // namespace engine
