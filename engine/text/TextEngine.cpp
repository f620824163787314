/*
 * Owns the text objects, built in member order so the shaper and atlas receive finished fonts, and
 * forwards layout.
 */
#include "engine/text/TextEngine.h"

namespace engine {

TextEngine::TextEngine(const FontConfig& config, int atlasPageSize)
    : fonts_(config), shaper_(fonts_, breaker_), atlas_(fonts_, atlasPageSize) {}

TextLayout TextEngine::Layout(std::string_view text, const LayoutOptions& options) {
    return LayoutText(shaper_, fonts_, text, options);
}

} // namespace engine
