/*
 * Decodes UTF-8 in one forward pass: DecodeUtf8 steps over each sequence DecodeOne accepts, and
 * over a single byte when it returns 0.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence at text[i]; returns its length in bytes (0 when malformed).
size_t DecodeOne(std::string_view text, size_t i, char32_t& out) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // minimum catches overlong forms: C0 AF decodes to 0x2F, below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

} // namespace

DecodedText DecodeUtf8(std::string_view text) {
    DecodedText decoded;
    decoded.chars.reserve(text.size());
    decoded.byteOffsets.reserve(text.size() + 1);
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        size_t length = DecodeOne(text, i, cp);
        if (length == 0) {
            cp = kReplacement;
            // Resuming at the very next byte keeps valid text after a bad lead: E2 41 gives
            // U+FFFD, then 'A'.
            length = 1;
        }
        decoded.chars.push_back(cp);
        decoded.byteOffsets.push_back(static_cast<uint32_t>(i));
        i += length;
    }
    // Lets the last character's bytes also end at byteOffsets[i + 1].
    decoded.byteOffsets.push_back(static_cast<uint32_t>(text.size()));
    return decoded;
}

} // namespace engine
