#pragma once
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {

// How big a text comes out, for labels' wrapping, best fit and content-size fitting. The text
// module provides the real one (shaped with the fonts); until one is installed, a fixed advance
// per character stands in (FixedAdvanceMeasurer). One per process, main thread only.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Width and height of text laid out at fontSize. With wrap and maxWidth > 0, lines break to
    // fit maxWidth; otherwise only newlines break lines. language is the UI language tag.
    virtual Vec2 Measure(std::string_view text, int fontSize, float maxWidth, bool wrap, std::string_view language) = 0;

    // The installed measurer; nullptr restores the fixed-advance one. Not owned.
    static void SetCurrent(TextMeasurer* measurer);
    static TextMeasurer& Current();
};

// The last few measurements of one text element with the current measurer: layout asks the same
// questions every frame.
class RecentMeasures {
public:
    Vec2 Measure(const std::string& text, int fontSize, float maxWidth, bool wrap, const std::string& language);

private:
    struct Entry {
        std::string text, language;
        int fontSize = -1;
        float maxWidth = 0;
        bool wrap = false;
        Vec2 result{0.0f};
    };
    Entry entries_[3];
    int next_ = 0;
};

} // namespace engine
