/*
 * Turns text into textured quads, laying each distinct text and option set out once and reusing
 * the result while it keeps being painted. Paint gets the layout from LayOut, then adds a quad for
 * each glyph with an atlas entry. SyncPages copies the atlas's dirty texels into the textures
 * those quads refer to, so it belongs after painting and before drawing.
 */
#include "engine/render/TextPainter.h"

#include <cstring>

namespace engine {

namespace {

template <class T> void Append(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

} // namespace

// Pages are held by pointer, so addresses already given to draw commands stay valid when the list
// grows.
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

const TextPainter::Laid& TextPainter::LayOut(std::string_view text, const LayoutOptions& options) {
    // The zero bytes keep text and language apart: "ab" with "c" must not share a key with "a"
    // with "bc".
    key_.assign(text);
    key_ += '\0';
    key_ += options.language;
    key_ += '\0';
    Append(key_, options.pixelSize);
    Append(key_, options.direction);
    Append(key_, options.boxWidth);
    Append(key_, options.boxHeight);
    Append(key_, options.wrap);
    Append(key_, options.horizontal);
    Append(key_, options.vertical);
    Append(key_, options.bestFit);
    Append(key_, options.minPixelSize);
    Append(key_, options.maxPixelSize);
    auto [it, fresh] = laid_.try_emplace(key_);
    Laid& laid = it->second;
    laid.frame = frame_;
    if (!fresh) return laid;
    ++layoutsMade_;
    laid.layout = text_.Layout(text, options);
    GlyphAtlas& atlas = text_.Atlas();
    laid.glyphs.reserve(laid.layout.glyphs.size());
    for (const PositionedGlyph& g : laid.layout.glyphs) {
        const AtlasGlyph& a = atlas.Glyph(g.face, g.glyph, laid.layout.pixelSize);
        // A null keeps this list in step with layout.glyphs, which Paint walks by the same index.
        laid.glyphs.push_back(a.page < 0 ? nullptr : &a);
    }
    return laid;
}

const TextLayout& TextPainter::Paint(std::string_view text, LayoutOptions options, const UiRect& box,
                                     const Vec4& color, UiGeometry& out) {
    options.boxWidth = box.width;
    options.boxHeight = box.height;
    const Laid& laid = LayOut(text, options);
    for (size_t i = 0; i < laid.glyphs.size(); ++i) {
        const AtlasGlyph* a = laid.glyphs[i];
        if (!a) continue;
        const PositionedGlyph& g = laid.layout.glyphs[i];
        // With box.y 100, g.y 20 and bearingY 14 the quad's top is at 106.
        UiRect quad{box.x + g.x + float(a->bearingX), box.y + g.y - float(a->bearingY), float(a->width), float(a->height)};
        out.AddGlyph(quad, {a->u0, a->v0, a->u1, a->v1}, color, Page(a->page));
    }
    out.CountItem();
    return laid.layout;
}

void TextPainter::NewFrame() {
    ++frame_;
    // On entering frame 5, layouts last painted in frame 4 stay and those from frame 3 go.
    std::erase_if(laid_, [&](const auto& entry) { return entry.second.frame < frame_ - 1; });
}

void TextPainter::SyncPages() {
    GlyphAtlas& atlas = text_.Atlas();
    bool changed = false;
    for (int i = 0; i < atlas.PageCount(); ++i) {
        AtlasRect dirty = atlas.DirtyRect(i);
        if (dirty.Empty()) continue;
        Bitmap& t = *Page(i);
        size_t size = size_t(atlas.PageSize());
        // x1 and y1 are exclusive; a texel is one byte, so row + x0 addresses both buffers.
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
