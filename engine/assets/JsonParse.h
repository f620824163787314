#pragma once
#include "engine/assets/AssetError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

// The place of a byte in a text: "line 3, column 5" (both count from 1).
inline std::string TextPlace(std::string_view text, std::size_t byte) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(byte - lineStart + 1);
}

namespace detail {

// The library's tree builder, except that every failure says where it happened. A number too
// large for a double is reported without a place by the plain parser, and as out_of_range
// rather than as a parse error.
template <class J> class PlacedJsonBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
public:
    PlacedJsonBuilder(J& root, std::string_view text) : nlohmann::detail::json_sax_dom_parser<J>(root), text_(text) {}

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        if (what.starts_with("parse error at line")) throw AssetError(what);
        throw AssetError("parse error at " + TextPlace(text_, position) + ": " + what);
    }

private:
    std::string_view text_;
};

} // namespace detail

// Whether a JSON number fits what content means by it: a whole number within int, any number
// within float (the parser keeps larger ones, which a plain get<> would truncate or make infinite).
template <class J> bool FitsInt(const J& v) {
    if (v.is_number_unsigned()) return v.template get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    const auto i = v.template get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}
template <class J> bool FitsFloat(const J& v) {
    return std::abs(v.template get<double>()) <= double(std::numeric_limits<float>::max());
}

// Parses JSON text into J (Json or nlohmann::json). Any failure throws an AssetError that says
// where: "parse error at line 3, column 5: ...".
template <class J> J ParseJson(std::string_view text) {
    J root;
    detail::PlacedJsonBuilder<J> builder(root, text);
    J::sax_parse(text, &builder);
    return root;
}

} // namespace engine
