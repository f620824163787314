/*
 * Turns shaped text into positioned glyphs inside an optional box. LayoutText shapes once, in ems,
 * and LayoutAtSize scales that result to a pixel size, so best fit can try several sizes without
 * shaping the whole text again. For one size, BreakParagraph cuts the paragraphs into character
 * ranges, PlaceLine turns each range into glyphs in visual order around baseline 0, and a last
 * pass moves the lines to their aligned places, which needs the total width and height.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

struct LineRange {
    uint32_t paragraph = 0;
    uint32_t begin = 0, end = 0; // characters drawn (trailing spaces at a wrap are left out)
};

// Part of one run on one line: glyphs [begin, end) of the run list or of the reshaped list.
struct Piece {
    // Indices rather than pointers, because the reshaped list can still grow while the line's
    // pieces are collected.
    uint32_t begin = 0, end = 0;
    bool reshaped = false;
    uint8_t level = 0;
    FaceId face = LatinFace;
};

// Greedy breaking of one paragraph: each line takes as many characters as fit, ending at the last
// break opportunity; spaces at the end of a line may hang past the edge. A word wider than a
// whole line is cut between clusters. Returns whether that happened. Narrows [from, to) to the
// widths that would break it alike: each test of a width against maxWidth comes out the same.
bool BreakParagraph(const ShapedText& text, uint32_t index, float pixelSize, float maxWidth,
                    std::vector<LineRange>& lines, float& from, float& to) {
    const ShapedParagraph& paragraph = text.paragraphs[index];
    bool cutWord = false;
    uint32_t start = paragraph.charBegin;
    // The body runs at least once, so an empty paragraph still yields one empty line.
    do {
        float width = 0;
        // Zero means no opportunity yet; a recorded one is at least start + 1, so the test against
        // start tells them apart.
        uint32_t lastBreak = 0;
        uint32_t next = paragraph.charEnd;
        bool wrapped = false;
        for (uint32_t i = start; i < paragraph.charEnd; ++i) {
            const CharInfo& info = text.info[i];
            const float advance = info.advance * pixelSize;
            // Records the same test that decides the wrap below. With maxWidth 100 and running
            // widths 40, 90 and 104, from rises to 90 and to drops to 104: a width from 90 up to
            // but not including 104 breaks this line alike.
            if (!info.space && i > start) {
                if (width + advance <= maxWidth) from = std::max(from, width + advance);
                else to = std::min(to, width + advance);
            }
            if (!info.space && i > start && width + advance > maxWidth) {
                if (lastBreak > start) {
                    next = lastBreak;
                } else {
                    // Backs up to a cluster start, since characters of one cluster share glyphs
                    // and cannot be split between lines.
                    next = i;
                    while (next > start && !text.info[next].clusterStart) --next;
                    // The line's first cluster alone is too wide. Taking it whole makes start
                    // advance; otherwise the outer loop would never end.
                    if (next == start) {
                        next = start + 1;
                        while (next < paragraph.charEnd && !text.info[next].clusterStart) ++next;
                    }
                    cutWord = true;
                }
                wrapped = true;
                break;
            }
            width += advance;
            if (info.breakAfter == BreakKind::Allow) lastBreak = i + 1;
        }
        // Spaces are dropped only at a wrap; those that end the paragraph stay and count in the
        // line's width. The next line starts at next, so the dropped spaces are not drawn there
        // either.
        uint32_t end = next;
        while (wrapped && end > start && text.info[end - 1].space) --end;
        lines.push_back({index, start, end});
        start = next;
    } while (start < paragraph.charEnd);
    return cutWord;
}

// Appends the glyphs of one line at baseline 0, from x 0, in visual order; fills the line's
// width and vertical metrics.
void PlaceLine(TextShaper& shaper, const FontLibrary& fonts, const ShapedText& text, const LineRange& range,
               float pixelSize, TextLayout& out, std::vector<ShapedGlyph>& reshaped, std::vector<Piece>& pieces) {
    const ShapedParagraph& paragraph = text.paragraphs[range.paragraph];
    reshaped.clear();
    pieces.clear();
    for (uint32_t r = paragraph.runBegin; r < paragraph.runEnd; ++r) {
        const ShapedRun& run = text.runs[r];
        const uint32_t lo = std::max(range.begin, run.charBegin);
        const uint32_t hi = std::min(range.end, run.charEnd);
        if (lo >= hi) continue;
        Piece piece{run.glyphBegin, run.glyphEnd, false, run.level, run.face};
        if (lo != run.charBegin || hi != run.charEnd) {
            // Starts with the bounds crossed so min and max can narrow them. If no glyph's cluster
            // falls inside the range, begin stays above end and the piece is dropped below.
            piece.begin = run.glyphEnd;
            piece.end = run.glyphBegin;
            bool safe = true;
            for (uint32_t g = run.glyphBegin; g < run.glyphEnd; ++g) {
                const ShapedGlyph& glyph = text.glyphs[g];
                if (glyph.cluster >= lo && glyph.cluster < hi) {
                    piece.begin = std::min(piece.begin, g);
                    piece.end = std::max(piece.end, g + 1);
                }
                // A cut matters where a cluster starts exactly at lo or hi and the run goes on
                // beyond it. If its glyph is marked unsafe to break, its shape depends on the text
                // across the cut, so this part is shaped anew.
                const bool atCut = (glyph.cluster == lo && lo != run.charBegin) || (glyph.cluster == hi && hi != run.charEnd);
                if (atCut && glyph.unsafeToBreak) safe = false;
            }
            if (!safe) {
                piece.begin = static_cast<uint32_t>(reshaped.size());
                shaper.Reshape(text, run, lo, hi, reshaped);
                piece.end = static_cast<uint32_t>(reshaped.size());
                piece.reshaped = true;
            }
        }
        if (piece.begin < piece.end) pieces.push_back(piece);
    }

    // Bidi rule L2: from the highest level down to the lowest odd one, reverse every sequence of
    // pieces at that level or above. Glyphs inside a right-to-left run are already reversed.
    int highest = 0, lowestOdd = std::numeric_limits<int>::max();
    for (const Piece& piece : pieces) {
        highest = std::max<int>(highest, piece.level);
        if (piece.level & 1) lowestOdd = std::min<int>(lowestOdd, piece.level);
    }
    // Without an odd level lowestOdd stays at the int maximum and nothing is reversed. Pieces A B
    // C D at levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C D, giving A D C B.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) ++j;
            std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j));
            i = j;
        }
    }

    TextLine line;
    line.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
    line.byteBegin = text.byteOffsets[range.begin];
    // The end is exclusive, so for the last line this can read the offset one past the last
    // character; byteOffsets needs that extra entry.
    line.byteEnd = text.byteOffsets[range.end];
    line.rightToLeft = paragraph.rightToLeft;
    float pen = 0;
    FaceMetrics metrics = fonts.Metrics(LatinFace);
    // A line without pieces keeps the Latin metrics, so a blank line still has height. Otherwise
    // the maximum starts from zero and covers just the faces on the line.
    if (!pieces.empty()) metrics = {};
    for (const Piece& piece : pieces) {
        const FaceMetrics& face = fonts.Metrics(piece.face);
        metrics.ascent = std::max(metrics.ascent, face.ascent);
        metrics.descent = std::max(metrics.descent, face.descent);
        metrics.lineGap = std::max(metrics.lineGap, face.lineGap);
        const ShapedGlyph* glyphs = piece.reshaped ? reshaped.data() : text.glyphs.data();
        for (uint32_t g = piece.begin; g < piece.end; ++g) {
            const ShapedGlyph& glyph = glyphs[g];
            PositionedGlyph placed;
            placed.face = glyph.face;
            placed.glyph = glyph.glyph;
            placed.advanceX = glyph.advanceX * pixelSize;
            // The sign flips because shaped y grows upward while layout y grows downward.
            placed.advanceY = -glyph.advanceY * pixelSize;
            placed.offsetX = glyph.offsetX * pixelSize;
            placed.offsetY = -glyph.offsetY * pixelSize;
            // The offset moves this glyph but not the pen, so a shifted mark does not push what
            // follows.
            placed.x = pen + placed.offsetX;
            placed.y = placed.offsetY;
            placed.cluster = text.byteOffsets[glyph.cluster];
            out.glyphs.push_back(placed);
            pen += placed.advanceX;
        }
    }
    line.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - line.firstGlyph;
    line.width = pen;
    line.ascent = metrics.ascent * pixelSize;
    // The line gap is folded into the descent, so it spaces the lines and also counts below the
    // last one.
    line.descent = (metrics.descent + metrics.lineGap) * pixelSize;
    out.lines.push_back(line);
}

TextLayout LayoutAtSize(TextShaper& shaper, const FontLibrary& fonts, const ShapedText& text,
                        const LayoutOptions& options, int pixelSize) {
    TextLayout layout;
    layout.pixelSize = pixelSize;
    const float size = static_cast<float>(pixelSize);
    const bool wrap = options.wrap && options.boxWidth > 0;
    // With no limit each width test passes, so a paragraph stays on one line and wrapTo is not
    // lowered.
    const float maxWidth = wrap ? options.boxWidth : std::numeric_limits<float>::infinity();

    std::vector<LineRange> ranges;
    bool cutWord = false;
    for (uint32_t p = 0; p < text.paragraphs.size(); ++p)
        cutWord |= BreakParagraph(text, p, size, maxWidth, ranges, layout.wrapFrom, layout.wrapTo);

    std::vector<ShapedGlyph> reshaped;
    std::vector<Piece> pieces;
    layout.glyphs.reserve(text.glyphs.size());
    layout.lines.reserve(ranges.size());
    for (const LineRange& range : ranges) PlaceLine(shaper, fonts, text, range, size, layout, reshaped, pieces);

    float y = 0;
    for (TextLine& line : layout.lines) {
        // Two lines with ascent 10 and descent 4 get baselines 10 and 24, and a total height of
        // 28.
        line.baseline = y + line.ascent;
        y += line.ascent + line.descent;
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = y;

    const float top = LayoutTop(layout, options);
    for (TextLine& line : layout.lines) {
        line.left = LineLeft(layout, line, options);
        line.baseline += top;
        for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].x += line.left;
            layout.glyphs[g].y += line.baseline;
        }
    }

    constexpr float kSlack = 0.01f;
    // A box side of zero or less sets no limit. A cut word fails the fit even when the lines are
    // inside the box, which sends best fit to a smaller size. The slack keeps rounding in the
    // summed widths from failing an exact fit.
    layout.fits = !cutWord && (options.boxWidth <= 0 || layout.width <= options.boxWidth + kSlack) &&
                  (options.boxHeight <= 0 || layout.height <= options.boxHeight + kSlack);
    return layout;
}

} // namespace

// Without a box height the three alignments all give 0. Text taller than the box goes negative
// unless top-aligned: box 50, layout 70, Middle gives -10.
float LayoutTop(const TextLayout& layout, const LayoutOptions& options) {
    const float boxHeight = options.boxHeight > 0 ? options.boxHeight : layout.height;
    return options.vertical == VerticalAlign::Top      ? 0
           : options.vertical == VerticalAlign::Middle ? (boxHeight - layout.height) / 2
                                                       : boxHeight - layout.height;
}

// Without a box width, lines align against the widest one: with layout width 200, a line of 120
// starts at 40 when centered and at 80 when right-aligned.
float LineLeft(const TextLayout& layout, const TextLine& line, const LayoutOptions& options) {
    const float boxWidth = options.boxWidth > 0 ? options.boxWidth : layout.width;
    return options.horizontal == HorizontalAlign::Left     ? 0
           : options.horizontal == HorizontalAlign::Center ? (boxWidth - line.width) / 2
                                                           : boxWidth - line.width;
}

TextLayout LayoutText(TextShaper& shaper, const FontLibrary& fonts, std::string_view text, const LayoutOptions& options) {
    const auto shaped = shaper.Shape(text, options.language, options.direction);
    if (!options.bestFit) return LayoutAtSize(shaper, fonts, *shaped, options, std::max(options.pixelSize, 1));

    // Fitting shrinks monotonically with size in practice, so a binary search finds the largest
    // size that fits in a handful of layouts.
    int low = std::max(options.minPixelSize, 1);
    int high = std::max(options.maxPixelSize, low);
    TextLayout best = LayoutAtSize(shaper, fonts, *shaped, options, low);
    // When even the smallest size does not fit, it is returned anyway with fits false.
    if (!best.fits) return best;
    while (low < high) {
        // Rounds up so the range shrinks each time: for 10 and 11 it tries 11, where rounding down
        // would pick 10 again and loop forever.
        const int middle = low + (high - low + 1) / 2;
        TextLayout candidate = LayoutAtSize(shaper, fonts, *shaped, options, middle);
        if (candidate.fits) {
            // best is the fitting layout at size low throughout the search, so it is the answer
            // once low meets high.
            low = middle;
            best = std::move(candidate);
        } else {
            high = middle - 1;
        }
    }
    return best;
}

} // namespace engine
