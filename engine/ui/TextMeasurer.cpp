/*
 * Hands out the installed measurer or a fallback, and keeps a three-entry cache so that repeated
 * questions with identical arguments skip the measuring.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/ui/FixedAdvanceMeasurer.h"

namespace engine {

namespace {
TextMeasurer* g_current = nullptr;
} // namespace

void TextMeasurer::SetCurrent(TextMeasurer* measurer) { g_current = measurer; }

TextMeasurer& TextMeasurer::Current() {
    static FixedAdvanceMeasurer fallback;
    return g_current ? *g_current : fallback;
}

Vec2 RecentMeasures::Measure(const std::string& text, int fontSize, float maxWidth, bool wrap, const std::string& language) {
    for (const Entry& e : entries_)
        if (e.fontSize == fontSize && e.maxWidth == maxWidth && e.wrap == wrap && e.text == text && e.language == language)
            return e.result;
    Entry& e = entries_[next_];
    // Slots are refilled in the order 0, 1, 2, 0, so the oldest stored result is overwritten even
    // if it was just used.
    next_ = (next_ + 1) % 3;
    e = {text, language, fontSize, maxWidth, wrap, TextMeasurer::Current().Measure(text, fontSize, maxWidth, wrap, language)};
    return e.result;
}

} // namespace engine
