#pragma once
#include "engine/text/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Where one rasterized glyph sits in the atlas.
struct AtlasGlyph {
    int page = -1;                   // -1: nothing to draw (a space, or too big for a page)
    int x = 0, y = 0;                // top-left texel in the page
    int width = 0, height = 0;       // texels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // the same rectangle in 0..1; v grows downward like rows
    int bearingX = 0;                // from the glyph origin to the bitmap's left edge
    int bearingY = 0;                // from the baseline up to the bitmap's top edge
};

// Texels of a page changed since the last MarkClean: [x0, x1) x [y0, y1); empty when x0 >= x1.
struct AtlasRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Glyph bitmaps rasterized by FreeType into square single-channel (coverage) pages kept on the
// CPU; the renderer uploads them. Keyed by (face, glyph, pixel size); an entry never moves once
// made, so its UVs stay valid. Glyphs are packed in shelves; a full page starts another page.
class GlyphAtlas {
public:
    explicit GlyphAtlas(const FontLibrary& fonts, int pageSize = 2048);

    // The glyph's place, rasterizing it on first use. The reference stays valid for the atlas's life.
    const AtlasGlyph& Glyph(FaceId face, uint32_t glyph, int pixelSize);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // PageSize() * PageSize() bytes, rows top to bottom; 0 is empty, 255 fully covered.
    const uint8_t* PagePixels(int page) const { return pages_[page].pixels.data(); }
    // What to re-upload; a new page's untouched texels are 0.
    AtlasRect DirtyRect(int page) const { return pages_[page].dirty; }
    // Call after uploading every page.
    void MarkClean();

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        AtlasRect dirty;
    };

    bool Place(int width, int height, int& page, int& x, int& y);
    bool PlaceInPage(Page& page, int width, int height, int& x, int& y);

    const FontLibrary& fonts_;
    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
};

} // namespace engine
