/*
 * Checks the lists that UiGeometry builds from rectangles: how they are split into draw commands,
 * how clips nest, which part of a rectangle a partial fill covers, and how colours are packed. The
 * tests add items and then read back vertices, indices and commands, so nothing is rendered. Fills
 * are judged by the summed area of their triangles and by their outermost vertices, which leaves
 * the way they are cut into triangles open.
 */
#include "engine/render/Bitmap.h"
#include "engine/render/UiGeometry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Area covered by a list's triangles.
float Area(const UiGeometry& list) {
    float area = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes the winding irrelevant,
        // but overlapping triangles would count twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace

TEST(UiGeometry, ItemsShareACallUntilTheTextureOrClipChanges) {
    Bitmap atlas(4, 4, PixelFormat::R8), sprite(4, 4);
    UiGeometry ui;
    for (int i = 0; i < 50; ++i) ui.AddRect({float(i), 0, 10, 10}, Vec4(1));
    ASSERT_EQ(ui.Commands().size(), 1u);
    // Two triangles for each rectangle: 50 * 6 = 300 indices.
    EXPECT_EQ(ui.Commands()[0].indexCount, 300u);

    ui.AddRect({0, 0, 4, 4}, Vec4(1), &atlas);
    ui.AddRect({0, 0, 4, 4}, Vec4(1), &atlas);
    ui.AddRect({0, 0, 4, 4}, Vec4(1), &sprite);
    ui.PushClip({0, 0, 100, 100});
    ui.AddRect({0, 0, 4, 4}, Vec4(1), &sprite);
    ui.PopClip();
    ui.AddRect({0, 0, 4, 4}, Vec4(1), &sprite);
    // The runs are untextured, atlas, sprite, clipped sprite and sprite again. Leaving the clip
    // starts a new command although the texture stays the same, as merging it would clip the last
    // rectangle too.
    ASSERT_EQ(ui.Commands().size(), 5u);
    EXPECT_EQ(ui.Commands()[1].texture, &atlas);
    EXPECT_EQ(ui.Commands()[1].indexCount, 12u);
    EXPECT_TRUE(ui.Commands()[3].clipped);
    EXPECT_FALSE(ui.Commands()[4].clipped);
    // Items count the rectangles and not the commands: 50 + 2 + 1 + 1 + 1 = 55.
    EXPECT_EQ(ui.ItemCount(), 55);
    ui.Clear();
    EXPECT_TRUE(ui.Commands().empty());
    EXPECT_EQ(ui.ItemCount(), 0);
}

TEST(UiGeometry, NestedClipsIntersect) {
    UiGeometry ui;
    ui.PushClip({0, 0, 100, 100});
    ui.PushClip({50, 60, 100, 100});
    ui.AddRect({0, 0, 1, 1}, Vec4(1));
    // Both clips are in the same coordinates; the inner one is not relative to the outer. In x
    // they share 50 to 100, in y 60 to 100, which leaves 50 by 40.
    const UiRect& c = ui.Commands().back().clip;
    EXPECT_FLOAT_EQ(c.x, 50);
    EXPECT_FLOAT_EQ(c.y, 60);
    EXPECT_FLOAT_EQ(c.width, 50);
    EXPECT_FLOAT_EQ(c.height, 40);
}

TEST(UiGeometry, FilledImagesCoverTheirAmount) {
    struct Case {
        UiFill fill;
        float amount;
        int origin;
        bool clockwise;
    };
    const Case cases[] = {
        {UiFill::Horizontal, 0.3f, 0, true}, {UiFill::Horizontal, 0.3f, 1, true}, {UiFill::Vertical, 0.6f, 0, true},
        {UiFill::Radial360, 0.25f, 0, true}, {UiFill::Radial360, 0.625f, 2, false}, {UiFill::Radial360, 1.0f, 3, true},
        {UiFill::Radial360, 0.125f, 2, true},
    };
    // Radial fills sweep an angle like a clock hand; at multiples of an eighth the area is in proportion.
    const UiRect r{10, 20, 200, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << int(c.fill) << " amount " << c.amount << " origin " << c.origin);
        UiGeometry ui;
        ui.AddFilledRect(r, Vec4(1), nullptr, {0, 0, 1, 1}, c.fill, c.amount, c.origin, c.clockwise);
        // For example, 0.3 of 200 * 100 is 6000. The tolerance of one square unit absorbs float
        // rounding.
        EXPECT_NEAR(Area(ui), r.width * r.height * c.amount, 1.0f);
    }
    // A fill of nothing must add no item at all, not one with empty triangles.
    UiGeometry empty;
    empty.AddFilledRect(r, Vec4(1), nullptr, {0, 0, 1, 1}, UiFill::Radial360, 0.0f, 0, true);
    EXPECT_EQ(empty.ItemCount(), 0);
}

TEST(UiGeometry, FillsGrowFromTheirOriginAndCarryTheMatchingUvs) {
    const UiRect r{0, 0, 100, 50};
    UiGeometry fromRight;
    fromRight.AddFilledRect(r, Vec4(1), nullptr, {0, 0, 1, 1}, UiFill::Horizontal, 0.25f, 1, true);
    // Starts above any coordinate in use, so a fill without vertices would fail the checks below.
    float minX = 1e9f, minU = 1e9f;
    for (const UiVertex& v : fromRight.Vertices()) {
        minX = std::min(minX, v.position.x);
        minU = std::min(minU, v.uv.x);
    }
    // A quarter of 100 is 25, so a fill from the right edge begins at 75. Its u begins at 0.75,
    // which shows that the image is cut off and not squeezed into the smaller area.
    EXPECT_FLOAT_EQ(minX, 75.0f);
    EXPECT_FLOAT_EQ(minU, 0.75f);

    UiGeometry fromBottom;
    fromBottom.AddFilledRect(r, Vec4(1), nullptr, {0, 0, 1, 1}, UiFill::Vertical, 0.5f, 0, true);
    float minY = 1e9f;
    for (const UiVertex& v : fromBottom.Vertices()) minY = std::min(minY, v.position.y);
    EXPECT_FLOAT_EQ(minY, 25.0f); // y grows downwards: the bottom half

    // A clockwise quarter from the top covers the top-right quarter of the square.
    UiGeometry radial;
    radial.AddFilledRect({0, 0, 100, 100}, Vec4(1), nullptr, {0, 0, 1, 1}, UiFill::Radial360, 0.25f, 2, true);
    for (const UiVertex& v : radial.Vertices()) {
        // Right of the centre and, as y grows downwards, above it. The small margin allows for
        // rounding at the centre lines.
        EXPECT_GE(v.position.x, 50.0f - 1e-3f);
        EXPECT_LE(v.position.y, 50.0f + 1e-3f);
    }
}

TEST(UiGeometry, ColoursPackRedInTheLowByte) {
    EXPECT_EQ(UiGeometry::PackColor({1, 0, 0, 0}), 0x000000FFu);
    EXPECT_EQ(UiGeometry::PackColor({0, 0, 0, 1}), 0xFF000000u);
    // Red 2 clamps to 1 and gives FF, green -1 clamps to 0, blue 0.5 * 255 = 127.5 rounds up to 80
    // in hex, and alpha fills the top byte.
    EXPECT_EQ(UiGeometry::PackColor({2, -1, 0.5f, 1}), 0xFF8000FFu); // clamped, rounded
}
