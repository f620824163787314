#pragma once
#include <string>
#include <string_view>

namespace Vantrel {

// The two conversions the text exchange needs. Malformed bytes count as U+FFFD.
struct Utf8 {
    static std::u16string ToUtf16(std::string_view text);
    // text without its trailing Unicode white space (line breaks and no-break spaces included).
    static std::string_view TrimEnd(std::string_view text);
};

} // namespace Vantrel
