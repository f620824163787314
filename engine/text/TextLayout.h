#pragma once
#include "engine/text/FontLibrary.h"
#include "engine/text/TextShaper.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

// How to lay a string out. Sizes are in pixels.
struct LayoutOptions {
    int pixelSize = 16;
    std::string_view language = "en"; // UI language tag: CJK glyph forms, line-break tailoring
    TextDirection direction = TextDirection::Auto;
    float boxWidth = 0;  // 0: no box (alignment is then within the widest line)
    float boxHeight = 0; // 0: no box
    bool wrap = true;    // wrap at boxWidth (needs boxWidth > 0)
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    // Best fit: ignore pixelSize and take the largest whole size in [minPixelSize, maxPixelSize]
    // at which the text fits the box; minPixelSize when none does.
    bool bestFit = false;
    int minPixelSize = 8;
    int maxPixelSize = 64;
};

// A glyph to draw. x, y: where its origin goes (pen position plus offset, on the baseline), in
// pixels from the box's top-left corner, y down. With the atlas entry for (face, glyph,
// pixelSize) the quad's top-left is (x + bearingX, y - bearingY).
struct PositionedGlyph {
    FaceId face = LatinFace;
    uint32_t glyph = 0;
    float x = 0, y = 0;
    float advanceX = 0, advanceY = 0;
    float offsetX = 0, offsetY = 0; // already in x, y; y down
    uint32_t cluster = 0;           // byte offset in the source text of the first character drawn
};

// One line: glyphs[firstGlyph, firstGlyph + glyphCount) in visual order (left to right on
// screen), drawn from source bytes [byteBegin, byteEnd).
struct TextLine {
    uint32_t firstGlyph = 0, glyphCount = 0;
    uint32_t byteBegin = 0, byteEnd = 0;
    float left = 0;     // x of the line's left edge after alignment
    float baseline = 0; // y of the baseline
    float width = 0;
    float ascent = 0, descent = 0;
    bool rightToLeft = false; // the paragraph's direction
};

struct TextLayout {
    std::vector<PositionedGlyph> glyphs;
    std::vector<TextLine> lines; // top to bottom
    int pixelSize = 0;           // the size used (the chosen one with best fit)
    float width = 0;             // the widest line
    float height = 0;            // all lines
    // Within the box without breaking inside a word (a word wider than the box is broken
    // between characters and the layout does not fit).
    bool fits = true;
    // Wrapped, the lines break alike in any box at least wrapFrom and less than wrapTo wide.
    float wrapFrom = 0;
    float wrapTo = std::numeric_limits<float>::infinity();
};

// Shapes (cached) and lays text out: hard breaks at newlines, wrapping at line-break
// opportunities, bidi reordering per line, alignment in the box, best fit.
TextLayout LayoutText(TextShaper& shaper, const FontLibrary& fonts, std::string_view text,
                      const LayoutOptions& options);

// The alignment in the box of options: how far down its top-aligned lines go, and how far right a
// left-aligned line goes.
float LayoutTop(const TextLayout& layout, const LayoutOptions& options);
float LineLeft(const TextLayout& layout, const TextLine& line, const LayoutOptions& options);

} // namespace engine
