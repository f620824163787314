#pragma once
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextShaper.h"

#include <string_view>

namespace engine {

// The text system in one object: fonts, shaping with its cache, layout and the glyph atlas.
// One per process, on the main thread.
//
//     engine::TextEngine text;                                   // throws if fonts are missing
//     engine::LayoutOptions options;
//     options.pixelSize = 24;
//     options.language = "ar";
//     options.boxWidth = 300;
//     options.horizontal = engine::HorizontalAlign::Right;
//     engine::TextLayout layout = text.Layout("السرعة 320 km/h", options);
//     for (const engine::PositionedGlyph& g : layout.glyphs) {
//         const engine::AtlasGlyph& a = text.Atlas().Glyph(g.face, g.glyph, layout.pixelSize);
//         // quad at (g.x + a.bearingX, g.y - a.bearingY), a.width x a.height, UVs a.u0..a.v1 on page a.page
//     }
class TextEngine {
public:
    explicit TextEngine(const FontConfig& config = {}, int atlasPageSize = 2048);

    // Lays text out (shaping is cached by text, language and direction).
    TextLayout Layout(std::string_view text, const LayoutOptions& options);

    const FontLibrary& Fonts() const { return fonts_; }
    TextShaper& Shaper() { return shaper_; }
    GlyphAtlas& Atlas() { return atlas_; }

private:
    FontLibrary fonts_;
    LineBreaker breaker_;
    TextShaper shaper_;
    GlyphAtlas atlas_;
};

} // namespace engine
