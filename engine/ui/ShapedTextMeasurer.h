#pragma once
#include "engine/ui/TextMeasurer.h"

namespace engine {

class TextEngine;

// Measures labels with the real fonts, the way the renderer will lay them out. The app installs
// one at start-up:
//
//     engine::TextEngine text;
//     engine::ShapedTextMeasurer measurer(text);
//     engine::TextMeasurer::SetCurrent(&measurer);
class ShapedTextMeasurer : public TextMeasurer {
public:
    explicit ShapedTextMeasurer(TextEngine& text) : text_(text) {}

    Vec2 Measure(std::string_view text, int fontSize, float maxWidth, bool wrap, std::string_view language) override;

private:
    TextEngine& text_;
};

} // namespace engine
