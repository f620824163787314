#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct _ThBrk;

namespace engine {

// May a line end after this character?
enum class BreakKind : uint8_t { None, Allow, Must };

// Line-break opportunities: Thai by dictionary words (libthai), everything else by the Unicode
// line-breaking rules (libunibreak). Throws std::runtime_error at start when libthai's word
// dictionary is missing.
class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // One entry per character of one paragraph: the break after it. The last one is Must.
    // language is the UI language tag ("ja", "zh-Hans", ...), used for language tailoring.
    std::vector<BreakKind> Find(std::u32string_view chars, std::string_view language) const;

private:
    _ThBrk* thai_ = nullptr;
};

} // namespace engine
