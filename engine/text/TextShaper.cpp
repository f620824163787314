/*
 * Turns UTF-8 strings into glyphs measured in ems and keeps the results for reuse. Shape answers
 * from the cache or has ShapeNew decode the string and cut it into paragraphs. ShapeParagraph then
 * gives each character a bidi level, a script and a face, and starts a new run where one of the
 * three changes. ShapeSegment turns a run into glyphs; Reshape goes straight to it for part of a
 * finished run. The HarfBuzz buffer and the key string are members reused from call to call, so
 * calls on one shaper must not overlap.
 */
#include "engine/text/TextShaper.h"

#include "engine/text/Utf8.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace engine {

namespace {

bool IsParagraphSeparator(char32_t cp) {
    // Includes the Unicode line separator (0x2028), so text after it also becomes a paragraph with
    // its own direction.
    return cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

// Spaces a line may end with (the no-break spaces never end a line, so they are not here).
bool IsSpace(char32_t cp) {
    // Tabs need no test here: ShapeNew has already turned them into spaces.
    return cp == ' ' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007) || cp == 0x205F || cp == 0x3000;
}

// Characters that take no face of their own: they stay in the face of the character before
// (joiners, variation selectors, direction marks, zero-width space, soft hyphen).
bool IsDefaultIgnorable(char32_t cp) {
    return cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF ||
           (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool IsCjkScript(hb_script_t script) {
    return script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA ||
           script == HB_SCRIPT_HANGUL || script == HB_SCRIPT_BOPOMOFO;
}

// A script without a case of its own, such as Greek, starts at the Latin face; ShapeParagraph
// looks further when that face lacks the character.
FaceId PreferredFace(hb_script_t script, FaceId cjkFace) {
    switch (script) {
    case HB_SCRIPT_ARABIC: return ArabicFace;
    case HB_SCRIPT_HEBREW: return HebrewFace;
    case HB_SCRIPT_THAI: return ThaiFace;
    default: return IsCjkScript(script) ? cjkFace : LatinFace;
    }
}

hb_language_t Language(std::string_view tag) {
    return tag.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(tag.data(), static_cast<int>(tag.size()));
}

} // namespace

// The capacity is at least 1 because Shape returns the front entry after evicting, so the entry
// just added must survive. fonts and breaker are held by reference and must outlive the shaper.
TextShaper::TextShaper(const FontLibrary& fonts, const LineBreaker& breaker, size_t cacheCapacity)
    : fonts_(fonts), breaker_(breaker), capacity_(std::max<size_t>(cacheCapacity, 1)), buffer_(hb_buffer_create()) {
    // Marks join their base's cluster, and cluster values run in one direction through a run.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

std::shared_ptr<const ShapedText> TextShaper::Shape(std::string_view text, std::string_view language,
                                                    TextDirection direction) {
    // The zero bytes keep the parts apart: otherwise "ab" with language "c" and "a" with "bc"
    // would share a key.
    key_.assign(text);
    key_ += '\0';
    key_ += language;
    key_ += '\0';
    key_ += static_cast<char>('0' + static_cast<int>(direction));

    if (const auto found = index_.find(key_); found != index_.end()) {
        // splice relinks the node without moving the entry, so the iterator and the string view
        // held in index_ stay valid.
        lru_.splice(lru_.begin(), lru_, found->second);
        return found->second->value;
    }

    lru_.push_front({key_, ShapeNew(text, language, direction)});
    // The index key is a view into the list node's own string, not into key_, which the next call
    // overwrites.
    index_.emplace(lru_.front().key, lru_.begin());
    if (lru_.size() > capacity_) {
        // Erase from the index first, since its key views the string that pop_back frees. Callers
        // still holding the evicted text keep it alive through their shared_ptr.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return lru_.front().value;
}

std::shared_ptr<ShapedText> TextShaper::ShapeNew(std::string_view source, std::string_view language,
                                                 TextDirection direction) {
    auto text = std::make_shared<ShapedText>();
    DecodedText decoded = DecodeUtf8(source);
    text->chars = std::move(decoded.chars);
    // Labels have no tab stops: a tab shows as one space.
    std::replace(text->chars.begin(), text->chars.end(), U'\t', U' ');
    text->byteOffsets = std::move(decoded.byteOffsets);
    text->language = language;
    text->info.resize(text->chars.size());

    const uint32_t count = static_cast<uint32_t>(text->chars.size());
    uint32_t start = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsParagraphSeparator(text->chars[i])) continue;
        // The separator belongs to no paragraph. "a\r\nb" gives {0, 1} and {3, 4}, the pair
        // counting as one break.
        text->paragraphs.push_back({start, i});
        if (text->chars[i] == '\r' && i + 1 < count && text->chars[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The tail is added even when empty, so there is always a paragraph: "" gives {0, 0}, and
    // "a\n" gives {0, 1} and {2, 2}.
    text->paragraphs.push_back({start, count});

    for (uint32_t p = 0; p < text->paragraphs.size(); ++p) ShapeParagraph(*text, p, direction);
    return text;
}

// Appends runs and glyphs to the end of the shared vectors. The advance loop at the end takes
// everything from the first run's glyphs onward as this paragraph's, so paragraphs are shaped in
// order, once each.
void TextShaper::ShapeParagraph(ShapedText& text, uint32_t paragraphIndex, TextDirection direction) {
    ShapedParagraph& paragraph = text.paragraphs[paragraphIndex];
    const uint32_t begin = paragraph.charBegin;
    const uint32_t length = paragraph.charEnd - begin;
    paragraph.runBegin = paragraph.runEnd = static_cast<uint32_t>(text.runs.size());
    paragraph.rightToLeft = direction == TextDirection::RightToLeft;
    if (length == 0) return;
    const char32_t* chars = text.chars.data() + begin;

    // Bidi levels (with bracket pairs), paragraph direction resolved from the text on Auto.
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    const auto* bidiChars = reinterpret_cast<const FriBidiChar*>(chars);
    fribidi_get_bidi_types(bidiChars, static_cast<FriBidiStrIndex>(length), types.data());
    fribidi_get_bracket_types(bidiChars, static_cast<FriBidiStrIndex>(length), types.data(), brackets.data());
    FriBidiParType base = direction == TextDirection::LeftToRight    ? FRIBIDI_PAR_LTR
                          : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                     : FRIBIDI_PAR_ON;
    // base is also an output: it comes back as the resolved direction. The result is the highest
    // level plus one, so 0 means failure, and the levels then follow the requested direction, with
    // 0 for Auto.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(length),
                                            &base, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel(direction == TextDirection::RightToLeft ? 1 : 0));
    }
    paragraph.rightToLeft = FRIBIDI_IS_RTL(base);

    // Scripts: common and inherited characters (spaces, digits, punctuation, marks) join the
    // script around them so that a run is not cut at every space.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(length);
    std::vector<bool> inherited(length);
    hb_script_t current = HB_SCRIPT_INVALID;
    for (uint32_t i = 0; i < length; ++i) {
        const hb_script_t script = hb_unicode_script(unicode, chars[i]);
        inherited[i] = script == HB_SCRIPT_INHERITED || IsDefaultIgnorable(chars[i]);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
            current = script;
        scripts[i] = current;
    }
    const auto firstReal = std::find_if(scripts.begin(), scripts.end(), [](hb_script_t s) { return s != HB_SCRIPT_INVALID; });
    const hb_script_t leading = firstReal == scripts.end() ? HB_SCRIPT_LATIN : *firstReal;
    // Characters before the first real script have nothing to inherit, so they take that script:
    // the digits in "12 שלום" become Hebrew. Text with no real script at all becomes Latin.
    std::replace(scripts.begin(), firstReal, HB_SCRIPT_INVALID, leading);

    // Faces: the script's own face when it has the character, else the first face that does.
    const FaceId cjkFace = FontLibrary::CjkFaceFor(text.language);
    const FaceId chain[] = {LatinFace, ArabicFace, HebrewFace, ThaiFace, cjkFace};
    std::vector<FaceId> faces(length);
    for (uint32_t i = 0; i < length; ++i) {
        const FaceId preferred = PreferredFace(scripts[i], cjkFace);
        FaceId face = preferred;
        // A mark must share its base's face, because a different face would cut the run between
        // them and HarfBuzz could not attach it. At index 0 there is no base, so the ordinary
        // lookup applies.
        if (inherited[i] && i > 0) {
            face = faces[i - 1];
        } else if (!fonts_.HasGlyph(preferred, chars[i])) {
            // When no face in the chain has the character, it keeps the preferred face and is
            // shaped as that font's missing glyph.
            for (FaceId candidate : chain) {
                if (fonts_.HasGlyph(candidate, chars[i])) {
                    face = candidate;
                    break;
                }
            }
        }
        faces[i] = face;
    }

    // In a left-to-right paragraph "abc אבג", the space keeps level 0, so the runs are [0, 4) and
    // [4, 7).
    for (uint32_t i = 0; i < length;) {
        uint32_t end = i + 1;
        while (end < length && levels[end] == levels[i] && scripts[end] == scripts[i] && faces[end] == faces[i]) ++end;
        ShapedRun run;
        run.charBegin = begin + i;
        run.charEnd = begin + end;
        run.paragraph = paragraphIndex;
        run.script = scripts[i];
        run.face = faces[i];
        run.level = static_cast<uint8_t>(levels[i]);
        run.glyphBegin = static_cast<uint32_t>(text.glyphs.size());
        // Only the level's parity sets the direction: digits within Hebrew have level 2 and are
        // shaped left to right.
        ShapeSegment(text, paragraphIndex, run.charBegin, run.charEnd, run.face, run.script, run.level & 1, text.glyphs);
        run.glyphEnd = static_cast<uint32_t>(text.glyphs.size());
        text.runs.push_back(run);
        i = end;
    }
    paragraph.runEnd = static_cast<uint32_t>(text.runs.size());

    // Searched over the whole paragraph, since a break depends on the characters on both sides and
    // a run edge is not itself an opportunity. Find must return an entry for each character.
    const std::vector<BreakKind> breaks = breaker_.Find(std::u32string_view(chars, length), text.language);
    for (uint32_t i = 0; i < length; ++i) {
        text.info[begin + i].breakAfter = breaks[i];
        text.info[begin + i].space = IsSpace(chars[i]);
    }
    for (size_t g = text.runs[paragraph.runBegin].glyphBegin; g < text.glyphs.size(); ++g) {
        // Glyphs of one cluster add up on its first character. If a ligature draws characters 3
        // and 4, character 3 gets the whole advance and 4 keeps 0 with clusterStart false.
        CharInfo& info = text.info[text.glyphs[g].cluster];
        info.advance += text.glyphs[g].advanceX;
        info.clusterStart = true;
    }
}

void TextShaper::Reshape(const ShapedText& text, const ShapedRun& run, uint32_t charBegin, uint32_t charEnd,
                         std::vector<ShapedGlyph>& out) {
    // Leaves the cached text untouched. The new glyphs' clusters still index text.chars, so they
    // can stand in for the run's old ones.
    ShapeSegment(text, run.paragraph, charBegin, charEnd, run.face, run.script, run.level & 1, out);
}

void TextShaper::ShapeSegment(const ShapedText& text, uint32_t paragraphIndex, uint32_t charBegin, uint32_t charEnd,
                              FaceId face, uint32_t script, bool rightToLeft, std::vector<ShapedGlyph>& out) {
    const ShapedParagraph& paragraph = text.paragraphs[paragraphIndex];
    // Clears the text, direction, script and language but keeps the cluster level set in the
    // constructor; hb_buffer_reset would lose that too.
    hb_buffer_clear_contents(buffer_);
    // The whole paragraph goes in as context so that joining at the cut (Arabic) stays right.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.chars.data() + paragraph.charBegin),
                        static_cast<int>(paragraph.charEnd - paragraph.charBegin),
                        charBegin - paragraph.charBegin, static_cast<int>(charEnd - charBegin));
    hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, static_cast<hb_script_t>(script));
    hb_buffer_set_language(buffer_, Language(text.language));
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    // The flags mark true paragraph edges: in a paragraph [0, 7), the segment [3, 7) gets only the
    // end flag.
    if (charBegin == paragraph.charBegin) flags |= HB_BUFFER_FLAG_BOT;
    if (charEnd == paragraph.charEnd) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(fonts_.ShapingFont(face), buffer_, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
    // Takes the shaping font's scale to be its units per em: with 1000 units, an advance of 600
    // becomes 0.6.
    const float perUnit = 1.0f / fonts_.UnitsPerEm(face);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        // After shaping, codepoint holds a glyph index, no longer a character.
        glyph.glyph = infos[i].codepoint;
        // HarfBuzz counts clusters from the start of the array it was given, which is the
        // paragraph, not charBegin: in a paragraph starting at 10, cluster 4 becomes 14.
        glyph.cluster = infos[i].cluster + paragraph.charBegin;
        glyph.advanceX = positions[i].x_advance * perUnit;
        glyph.advanceY = positions[i].y_advance * perUnit;
        glyph.offsetX = positions[i].x_offset * perUnit;
        glyph.offsetY = positions[i].y_offset * perUnit;
        glyph.face = face;
        glyph.unsafeToBreak = (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
        out.push_back(glyph);
    }
}

} // namespace engine
