/*
 * Lays out each shipped translation with its own language tag and fails when a text gives no
 * glyphs or contains glyph 0, which fonts reserve for characters they lack.
 */
#include "engine/text/TextEngine.h"
#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

using namespace Vantrel;

TEST(GlyphCoverage, EveryShippedTextRendersWithoutMissingGlyphsInItsLanguage) {
    Prefix::UseGameResources(CITYDRIVE_ASSETS_DIR "/localization");
    const auto entries = Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId);
    // The entries are dereferenced below, so a failed load has to end the test here.
    ASSERT_TRUE(entries);
    engine::TextEngine text;
    std::size_t checked = 0;
    for (const LocalizeData& entry : *entries)
        for (const Word& word : entry.WordContainer) {
            engine::LayoutOptions options;
            options.pixelSize = 32;
            options.language = LanguageTag(word.supportedLanguage);
            const engine::TextLayout layout = text.Layout(word.translatedWord, options);
            EXPECT_FALSE(layout.glyphs.empty()) << entry.WordId << " in " << LanguageName(word.supportedLanguage);
            for (const engine::PositionedGlyph& glyph : layout.glyphs)
                EXPECT_NE(glyph.glyph, 0u) << entry.WordId << " in " << LanguageName(word.supportedLanguage) << ": \""
                                           << word.translatedWord << "\" byte " << glyph.cluster;
            ++checked;
        }
    // The loops pass trivially over an empty list; demanding at least 1020 texts catches a
    // resource that lost much of its content.
    EXPECT_GE(checked, 17u * 60u);
}
