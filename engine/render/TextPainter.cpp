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

const TextPainter::Laid& TextPainter::LayOut(std::string_view text, LayoutOptions options) {
    const bool wraps = options.wrap && options.boxWidth > 0;
    const float boxWidth = options.boxWidth, boxHeight = options.boxHeight;
    key_.assign(text);
    key_ += '\0';
    key_ += options.language;
    key_ += '\0';
    Append(key_, options.pixelSize);
    Append(key_, options.direction);
    Append(key_, options.wrap);
    Append(key_, options.bestFit);
    if (options.bestFit) {
        Append(key_, options.horizontal);
        Append(key_, options.vertical);
        Append(key_, options.minPixelSize);
        Append(key_, options.maxPixelSize);
    } else {
        if (!wraps) options.boxWidth = 0;
        options.boxHeight = 0;
        options.horizontal = HorizontalAlign::Left;
        options.vertical = VerticalAlign::Top;
    }
    std::vector<Laid>& versions = laid_[key_];
    for (Laid& laid : versions) {
        const bool fitsBox = options.bestFit ? laid.boxWidth == boxWidth && laid.boxHeight == boxHeight
                                             : laid.wraps == wraps && (!wraps || (laid.layout.wrapFrom <= boxWidth && boxWidth < laid.layout.wrapTo));
        if (!fitsBox) continue;
        laid.frame = frame_;
        return laid;
    }
    ++layoutsMade_;
    Laid& laid = versions.emplace_back();
    laid.frame = frame_;
    laid.layout = text_.Layout(text, options);
    laid.aligned = options.bestFit;
    laid.wraps = wraps;
    laid.boxWidth = boxWidth;
    laid.boxHeight = boxHeight;
    GlyphAtlas& atlas = text_.Atlas();
    laid.glyphs.reserve(laid.layout.glyphs.size());
    for (const PositionedGlyph& g : laid.layout.glyphs) {
        const AtlasGlyph& a = atlas.Glyph(g.face, g.glyph, laid.layout.pixelSize);
        laid.glyphs.push_back(a.page < 0 ? nullptr : &a);
    }
    return laid;
}

void TextPainter::Paint(std::string_view text, LayoutOptions options, const UiRect& box, const Vec4& color,
                        UiGeometry& out) {
    options.boxWidth = box.width;
    options.boxHeight = box.height;
    const Laid& laid = LayOut(text, options);
    const TextLayout& layout = laid.layout;
    // The same sums as the layout's own alignment makes.
    const float top = laid.aligned ? 0 : LayoutTop(layout, options);
    for (const TextLine& line : layout.lines) {
        const float left = laid.aligned ? 0 : LineLeft(layout, line, options);
        const float baseline = line.baseline + top;
        for (uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const AtlasGlyph* a = laid.glyphs[i];
            if (!a) continue;
            const PositionedGlyph& g = layout.glyphs[i];
            const float x = g.x + left, y = laid.aligned ? g.y : g.offsetY + baseline;
            UiRect quad{box.x + x + float(a->bearingX), box.y + y - float(a->bearingY), float(a->width), float(a->height)};
            out.AddGlyph(quad, {a->u0, a->v0, a->u1, a->v1}, color, Page(a->page));
        }
    }
    out.CountItem();
}

void TextPainter::NewFrame() {
    ++frame_;
    for (auto it = laid_.begin(); it != laid_.end();) {
        std::erase_if(it->second, [&](const Laid& laid) { return laid.frame < frame_ - 1; });
        it = it->second.empty() ? laid_.erase(it) : std::next(it);
    }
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
