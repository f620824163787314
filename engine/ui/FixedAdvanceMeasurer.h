#pragma once
#include "engine/ui/TextMeasurer.h"

namespace engine {

// Every character (code point) is half the font size wide and every line one font size high;
// lines wrap between words at spaces, and inside a word only when it alone is too wide.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    Vec2 Measure(std::string_view text, int fontSize, float maxWidth, bool wrap, std::string_view language) override;
};

} // namespace engine
