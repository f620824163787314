#include "game/localization/Utf8.h"

namespace Vantrel {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point starting at text[i]; sets `length` to the bytes it takes (1 if malformed).
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    length = 1;
    if (b0 < 0x80) return b0;
    std::size_t n;
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; min = 0x10000; }
    else return Replacement;
    if (i + n > text.size()) return Replacement;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return Replacement;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
    length = n;
    return cp;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

std::u16string Utf8::ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const char32_t cp = DecodeAt(text, i, n);
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string_view Utf8::TrimEnd(std::string_view text) {
    for (;;) {
        // The last code point starts at most three continuation bytes back.
        std::size_t start = text.size();
        while (start > 0 && text.size() - start < 4) {
            --start;
            if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
        }
        if (start == text.size()) return text;
        std::size_t length;
        const char32_t cp = DecodeAt(text, start, length);
        if (start + length != text.size() || !IsWhiteSpace(cp)) return text;
        text.remove_suffix(length);
    }
}

} // namespace Vantrel
