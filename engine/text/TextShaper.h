#pragma once
#include "engine/text/FontLibrary.h"
#include "engine/text/LineBreaker.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;

namespace engine {

// Paragraph direction: Auto takes it from the first strong character (left to right if none).
enum class TextDirection : uint8_t { Auto, LeftToRight, RightToLeft };

// One glyph as HarfBuzz placed it, in ems (multiply by the pixel size). cluster is the index of
// the first character it draws. unsafeToBreak: a line break at this glyph's cluster changes the
// glyphs on both sides, so they must be shaped again.
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    float advanceX = 0, advanceY = 0;
    float offsetX = 0, offsetY = 0; // y up, as fonts have it
    FaceId face = LatinFace;
    bool unsafeToBreak = false;
};

// Characters [charBegin, charEnd) of one paragraph that share a bidi level, a script and a face;
// their glyphs are glyphs[glyphBegin, glyphEnd), in visual order within the run.
struct ShapedRun {
    uint32_t charBegin = 0, charEnd = 0;
    uint32_t glyphBegin = 0, glyphEnd = 0;
    uint32_t paragraph = 0;
    uint32_t script = 0; // hb_script_t
    FaceId face = LatinFace;
    uint8_t level = 0; // odd: right to left
};

// Text between hard line breaks; its runs are runs[runBegin, runEnd), in logical order.
struct ShapedParagraph {
    uint32_t charBegin = 0, charEnd = 0;
    uint32_t runBegin = 0, runEnd = 0;
    bool rightToLeft = false;
};

// Per character: the advance of the cluster it starts (0 inside a cluster), in ems, and whether
// a line may end after it.
struct CharInfo {
    float advance = 0;
    BreakKind breakAfter = BreakKind::None;
    bool clusterStart = false;
    bool space = false;
};

// A whole string shaped once, independent of pixel size; layout scales and breaks it.
struct ShapedText {
    std::u32string chars;
    std::vector<uint32_t> byteOffsets; // byte offset of each character, plus the text length
    std::vector<CharInfo> info;
    std::vector<ShapedParagraph> paragraphs;
    std::vector<ShapedRun> runs;
    std::vector<ShapedGlyph> glyphs;
    std::string language;
};

// Splits text into paragraphs, bidi runs (FriBidi), script runs and font-fallback runs, and shapes
// each run with HarfBuzz using its script, direction and the UI language (which picks Chinese,
// Japanese or Korean glyph forms). Results are kept in a least-recently-used cache keyed by
// (text, language, direction), so labels shown every frame cost one lookup.
class TextShaper {
public:
    TextShaper(const FontLibrary& fonts, const LineBreaker& breaker, size_t cacheCapacity = 1024);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // language: a BCP-47-ish tag such as "en", "ja", "zh-Hans", "ar".
    std::shared_ptr<const ShapedText> Shape(std::string_view text, std::string_view language,
                                            TextDirection direction);

    // Shapes characters [charBegin, charEnd) of one run again (with the paragraph as context) and
    // appends the glyphs to out; used where a line break cuts a run at an unsafe place.
    void Reshape(const ShapedText& text, const ShapedRun& run, uint32_t charBegin, uint32_t charEnd,
                 std::vector<ShapedGlyph>& out);

    size_t CachedCount() const { return lru_.size(); }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const ShapedText> value;
    };

    std::shared_ptr<ShapedText> ShapeNew(std::string_view text, std::string_view language, TextDirection direction);
    void ShapeParagraph(ShapedText& text, uint32_t paragraphIndex, TextDirection direction);
    void ShapeSegment(const ShapedText& text, uint32_t paragraphIndex, uint32_t charBegin, uint32_t charEnd,
                      FaceId face, uint32_t script, bool rightToLeft, std::vector<ShapedGlyph>& out);

    const FontLibrary& fonts_;
    const LineBreaker& breaker_;
    size_t capacity_;
    hb_buffer_t* buffer_ = nullptr;
    std::string key_;
    std::list<Entry> lru_; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

} // namespace engine
