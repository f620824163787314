/*
 * Both functions go through the engine's UTF-8 decoder, so they work on whole code points and not
 * on single bytes.
 */
#include "game/localization/Utf8.h"

#include "engine/text/Utf8.h"

namespace Vantrel {

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

std::u16string Utf8::ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t cp : engine::DecodeUtf8(text).chars) {
        // Code points that do not fit in 16 bits become a surrogate pair: U+1F600 leaves 0xF600
        // after the subtraction, which gives 0xD83D and then 0xDE00.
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
    const engine::DecodedText decoded = engine::DecodeUtf8(text);
    std::size_t end = decoded.chars.size();
    while (end > 0 && IsWhiteSpace(decoded.chars[end - 1])) --end;
    // The result is a view into the caller's bytes, so it must not outlive them.
    return text.substr(0, decoded.byteOffsets[end]);
}

} // namespace Vantrel
