/*
 * Rasterizes glyphs on first request and packs their coverage bitmaps into square CPU pages. Glyph
 * looks in the map first; on a miss it renders through the shared FreeType face, asks Place for a
 * spot, copies the rows and grows the page's dirty rectangle. Place tries the existing pages in
 * order and appends a new one when none has room. Dirty rectangles accumulate until MarkClean
 * resets them.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int kPadding = 1; // empty texels between glyphs so filtering never bleeds

// Packs the face into bits 48 and up, the size's low 16 bits into bits 32 to 47 and the glyph id
// below: face 1, size 24, glyph 5 gives 0x0001001800000005.
uint64_t Key(FaceId face, uint32_t glyph, int pixelSize) {
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}

} // namespace

GlyphAtlas::GlyphAtlas(const FontLibrary& fonts, int pageSize) : fonts_(fonts), pageSize_(std::max(pageSize, 16)) {}

const AtlasGlyph& GlyphAtlas::Glyph(FaceId face, uint32_t glyph, int pixelSize) {
    const uint64_t key = Key(face, glyph, pixelSize);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

    AtlasGlyph entry;
    FT_Face ftFace = fonts_.RasterFace(face);
    // Light hinting sharpens only vertically, so advances stay those the shaper measured.
    if (pixelSize > 0 && FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Glyph(ftFace, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        entry.bearingX = ftFace->glyph->bitmap_left;
        entry.bearingY = ftFace->glyph->bitmap_top;
        if (width > 0 && height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            if (Place(width, height, entry.page, entry.x, entry.y)) {
                entry.width = width;
                entry.height = height;
                Page& page = pages_[entry.page];
                for (int row = 0; row < height; ++row) {
                    // Source rows are pitch bytes apart, which can be more than width, while page
                    // rows are pageSize_ apart, so the copy goes row by row.
                    std::memcpy(&page.pixels[static_cast<size_t>(entry.y + row) * pageSize_ + entry.x],
                                bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, static_cast<size_t>(width));
                }
                AtlasRect& dirty = page.dirty;
                // An empty rectangle first collapses onto the glyph's corner; otherwise the
                // minimum with its default zeros would stretch the upload to the page origin.
                if (dirty.Empty()) dirty = {entry.x, entry.y, entry.x, entry.y};
                dirty.x0 = std::min(dirty.x0, entry.x);
                dirty.y0 = std::min(dirty.y0, entry.y);
                dirty.x1 = std::max(dirty.x1, entry.x + width);
                dirty.y1 = std::max(dirty.y1, entry.y + height);
                const float scale = 1.0f / static_cast<float>(pageSize_);
                entry.u0 = entry.x * scale;
                entry.v0 = entry.y * scale;
                entry.u1 = (entry.x + width) * scale;
                entry.v1 = (entry.y + height) * scale;
            } else {
                Log::Warning("glyph ", glyph, " of ", fonts_.FamilyName(face), " at ", pixelSize,
                             " px is larger than an atlas page of ", pageSize_, " texels; not drawn");
            }
        }
    }
    // Failures and blank glyphs are stored too, with page -1, so a later request neither
    // rasterizes nor warns again.
    return glyphs_.emplace(key, entry).first->second;
}

void GlyphAtlas::MarkClean() {
    for (Page& page : pages_) page.dirty = {};
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    // Padding counts at the right and bottom, so a 2048 page takes at most 2047 texels each way.
    // Passing this test guarantees that a fresh page has room.
    if (width + kPadding > pageSize_ || height + kPadding > pageSize_) return false;
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (PlaceInPage(pages_[p], width, height, x, y)) {
            page = static_cast<int>(p);
            return true;
        }
    }
    pages_.push_back({std::vector<uint8_t>(static_cast<size_t>(pageSize_) * pageSize_, 0), {}, 0, {}});
    page = static_cast<int>(pages_.size()) - 1;
    return PlaceInPage(pages_.back(), width, height, x, y);
}

bool GlyphAtlas::PlaceInPage(Page& page, int width, int height, int& x, int& y) {
    // The lowest shelf that is tall enough and not much taller, so small glyphs do not waste tall rows.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        // A glyph 20 high accepts shelves from 20 to 32 high (20 + 10 + 2).
        if (shelf.height < height || shelf.height > height + height / 2 + 2) continue;
        if (shelf.x + width + kPadding > pageSize_) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        if (page.nextShelfY + height + kPadding > pageSize_) return false;
        page.shelves.push_back({page.nextShelfY, height, 0});
        page.nextShelfY += height + kPadding;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width + kPadding;
    return true;
}

} // namespace engine
