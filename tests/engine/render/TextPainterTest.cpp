/*
 * Checks that TextPainter reuses a layout from one frame to the next and makes a new one when the
 * text, the options or the box size differ. The fixture paints frame by frame and reads how far
 * the painter's layout counter moved, while the vertices show whether a reused layout draws what a
 * new one would. One text engine serves the whole suite, but each test has its own painter and so
 * starts with nothing laid out.
 */
#include "engine/render/TextPainter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

struct Painted {
    std::vector<UiVertex> vertices;
    int layouts = 0;
};

class TextPainterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { text_ = new TextEngine(); }
    static void TearDownTestSuite() {
        delete text_;
        text_ = nullptr;
    }

    // One frame of painting a text: what it drew and how many layouts the painter made for it.
    Painted Frame(std::string_view s, const LayoutOptions& options, const UiRect& box) {
        painter_.NewFrame();
        // The counter keeps running across frames, so this frame's share is the difference to its
        // value before painting.
        const int before = painter_.LayoutsMade();
        UiGeometry out;
        painter_.Paint(s, options, box, Vec4(1), out);
        return {out.Vertices(), painter_.LayoutsMade() - before};
    }

    // SetUpTestSuite fills this before the first fixture object is built, so painter_ can
    // dereference it in its initializer.
    static TextEngine* text_;
    TextPainter painter_{*text_};
};
TextEngine* TextPainterTest::text_ = nullptr;

// Compares positions and uvs exactly, without a tolerance, and leaves colours out. The shift is
// added to a, so b is the list expected to have moved.
bool SamePositions(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b, Vec2 shift = Vec2(0)) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position + shift != b[i].position || a[i].uv != b[i].uv) return false;
    return true;
}

} // namespace

TEST_F(TextPainterTest, AnUnchangedTextIsLaidOutOnceAndDrawnAlike) {
    LayoutOptions options;
    options.pixelSize = 30;
    const UiRect box{0, 0, 400, 60};
    const Painted first = Frame("COP CHASE", options, box);
    EXPECT_EQ(first.layouts, 1);
    ASSERT_FALSE(first.vertices.empty());
    // Frame calls NewFrame first, so a layout has to survive one such call after the frame that
    // painted it.
    const Painted again = Frame("COP CHASE", options, box);
    EXPECT_EQ(again.layouts, 0);
    EXPECT_TRUE(SamePositions(first.vertices, again.vertices));
    // The same box elsewhere draws the same glyphs moved, without a layout.
    const Painted moved = Frame("COP CHASE", options, {25, 10, 400, 60});
    EXPECT_EQ(moved.layouts, 0);
    EXPECT_TRUE(SamePositions(first.vertices, moved.vertices, {25, 10}));
    // A frame that does not paint it lets it go.
    painter_.NewFrame();
    // Two NewFrame calls, the one above and the one inside Frame, now pass with no paint between
    // them, so the count is 1 again.
    EXPECT_EQ(Frame("COP CHASE", options, box).layouts, 1);
}

TEST_F(TextPainterTest, AChangedTextFontSizeBoxOrAlignmentIsLaidOutAgain) {
    LayoutOptions base;
    base.pixelSize = 30;
    const UiRect box{0, 0, 400, 60};
    const Painted reference = Frame("COP CHASE", base, box);
    struct Change {
        const char* what;
        std::string text;
        std::function<void(LayoutOptions&)> options;
        UiRect box;
    };
    const Change changes[] = {
        {"text", "COP CHASE!", [](LayoutOptions&) {}, box},
        {"size", "COP CHASE", [](LayoutOptions& o) { o.pixelSize = 40; }, box},
        {"box width", "COP CHASE", [](LayoutOptions&) {}, {0, 0, 300, 60}},
        {"box height", "COP CHASE", [](LayoutOptions& o) { o.vertical = VerticalAlign::Bottom; }, {0, 0, 400, 80}},
        {"alignment", "COP CHASE", [](LayoutOptions& o) { o.horizontal = HorizontalAlign::Right; }, box},
        {"language", "COP CHASE", [](LayoutOptions& o) { o.language = "ja"; }, box},
    };
    // Each frame paints the unchanged text beside a changed one.
    for (const Change& change : changes) {
        LayoutOptions options = base;
        change.options(options);
        const Painted unchanged = Frame("COP CHASE", base, box);
        EXPECT_EQ(unchanged.layouts, 0) << change.what;
        // Painted straight through painter_ and not through Frame, whose NewFrame would put the
        // two texts in separate frames. The unchanged text is painted in every round, which keeps
        // its layout alive for the next.
        const int before = painter_.LayoutsMade();
        UiGeometry changed;
        painter_.Paint(change.text, options, change.box, Vec4(1), changed);
        EXPECT_EQ(painter_.LayoutsMade() - before, 1) << change.what;
        // What it drew is the fresh layout of the changed text.
        TextPainter fresh(*text_);
        UiGeometry expected;
        fresh.Paint(change.text, options, change.box, Vec4(1), expected);
        EXPECT_TRUE(SamePositions(expected.Vertices(), changed.Vertices())) << change.what;
    }
    // Shows that SamePositions can tell two texts apart, so the matches above mean something.
    EXPECT_FALSE(SamePositions(reference.vertices, Frame("COP CHASE!", base, box).vertices));
}
