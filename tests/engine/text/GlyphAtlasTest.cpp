/*
 * Checks that GlyphAtlas packs glyph images into square pages without overlap and keeps each one
 * in place while further pages are added. Text is first shaped into glyph ids, which the atlas
 * then takes together with a face and a pixel size. The returned entry gives page, pixel rectangle
 * and uvs, and the tests hold these against each other, the page's pixels and its dirty rectangle.
 */
#include "engine/text/TextEngine.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = new TextEngine(); }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    // The atlas is asked by glyph id and not by character, so the text has to be shaped first. The
    // face is not returned; callers pass text that the Latin face draws.
    static std::vector<uint32_t> Glyphs(const std::string& text) {
        LayoutOptions options;
        const TextLayout layout = engine_->Layout(text, options);
        std::vector<uint32_t> ids;
        for (const PositionedGlyph& glyph : layout.glyphs) ids.push_back(glyph.glyph);
        return ids;
    }

    static TextEngine* engine_;
};

TextEngine* GlyphAtlasTest::engine_ = nullptr;

// The right and bottom edges are exclusive, so glyphs that only touch do not overlap.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

} // namespace

TEST_F(GlyphAtlasTest, GlyphsKeepTheirPlaceAsPagesFill) {
    // Pages of 128 pixels are too small for 26 letters at size 40, which forces a second page.
    GlyphAtlas atlas(engine_->Fonts(), 128);
    const std::vector<uint32_t> ids = Glyphs("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // A copy, so the comparison further down is with the values from before the atlas grew.
    const AtlasGlyph first = atlas.Glyph(LatinFace, ids[0], 40);
    ASSERT_EQ(first.page, 0);
    EXPECT_GT(first.bearingY, 0);

    std::vector<AtlasGlyph> placed;
    for (uint32_t id : ids) placed.push_back(atlas.Glyph(LatinFace, id, 40));
    EXPECT_GE(atlas.PageCount(), 2);

    const AtlasGlyph& again = atlas.Glyph(LatinFace, ids[0], 40);
    // The same address twice: a repeated request finds the stored entry and does not place the
    // glyph again.
    EXPECT_EQ(&again, &atlas.Glyph(LatinFace, ids[0], 40));
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.u0, first.u0);
    EXPECT_EQ(again.v0, first.v0);
    EXPECT_EQ(again.u1, first.u1);
    EXPECT_EQ(again.v1, first.v1);
    // The size is part of what identifies an entry. At 20 pixels the same letter takes up a
    // different width of the page.
    EXPECT_NE(atlas.Glyph(LatinFace, ids[0], 20).u1 - atlas.Glyph(LatinFace, ids[0], 20).u0, first.u1 - first.u0);

    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph& glyph = placed[i];
        ASSERT_GE(glyph.page, 0);
        EXPECT_GE(glyph.x, 0);
        EXPECT_LE(glyph.x + glyph.width, atlas.PageSize());
        EXPECT_LE(glyph.y + glyph.height, atlas.PageSize());
        // A uv is the pixel coordinate divided by the page size: x = 32 on a page of 128 gives u0
        // = 0.25.
        EXPECT_FLOAT_EQ(glyph.u0 * atlas.PageSize(), glyph.x);
        EXPECT_FLOAT_EQ(glyph.v1 * atlas.PageSize(), glyph.y + glyph.height);
        for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(Overlap(glyph, placed[j])) << i << " and " << j;

        // One byte for each pixel, in rows of PageSize bytes. Values above 128 count as ink.
        const uint8_t* pixels = atlas.PagePixels(glyph.page);
        int covered = 0;
        for (int y = glyph.y; y < glyph.y + glyph.height; ++y)
            for (int x = glyph.x; x < glyph.x + glyph.width; ++x) covered += pixels[y * atlas.PageSize() + x] > 128;
        EXPECT_GT(covered, 0) << "glyph " << i << " has no ink";

        // MarkClean has not been called yet, so the dirty rectangle must still enclose everything
        // placed on the page.
        const AtlasRect dirty = atlas.DirtyRect(glyph.page);
        EXPECT_TRUE(dirty.x0 <= glyph.x && dirty.y0 <= glyph.y && dirty.x1 >= glyph.x + glyph.width &&
                    dirty.y1 >= glyph.y + glyph.height);
    }
    atlas.MarkClean();
    for (int page = 0; page < atlas.PageCount(); ++page) EXPECT_TRUE(atlas.DirtyRect(page).Empty());
}

TEST_F(GlyphAtlasTest, NothingToDrawForSpacesOrGlyphsLargerThanAPage) {
    GlyphAtlas atlas(engine_->Fonts(), 64);
    // Page -1 means that there is nothing to draw; callers have to check it before using the
    // rectangle or uvs.
    EXPECT_EQ(atlas.Glyph(LatinFace, Glyphs(" ")[0], 32).page, -1);
    ScopedLogCapture log;
    EXPECT_EQ(atlas.Glyph(LatinFace, Glyphs("W")[0], 200).page, -1);
    EXPECT_TRUE(log.Contains("larger than an atlas page"));
    // Neither request may open a page: the space has no image, and the W is refused before one is
    // added.
    EXPECT_EQ(atlas.PageCount(), 0);
}
