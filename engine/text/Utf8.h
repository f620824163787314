#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text as code points, with where each one starts in the UTF-8 source.
struct DecodedText {
    std::u32string chars;
    std::vector<uint32_t> byteOffsets; // one per code point, plus the source length at the end
};

// Malformed or truncated sequences, overlong forms, surrogates and values above U+10FFFF each
// become U+FFFD, one per bad byte, so a broken string still shows (and never stops the decoder).
DecodedText DecodeUtf8(std::string_view text);

} // namespace engine
