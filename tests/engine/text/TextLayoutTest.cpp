/*
 * Checks how TextEngine turns UTF-8 text into positioned glyphs and lines: letter joining and
 * direction, the choice of face, wrapping, best fit, alignment and tolerance of malformed bytes. A
 * layout lists its glyphs from left to right on screen, and each glyph's cluster gives the source
 * byte it came from, so the tests can link screen positions back to the text. Lines refer to
 * ranges of that glyph list and of the source bytes. The tests share one engine and pass
 * everything else in through the options of each call.
 */
#include "engine/text/TextEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = new TextEngine(); }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    // Leaves the box at its default, so it serves for text that should break only at its newlines.
    static TextLayout Shape(const std::string& text, std::string_view language, int pixelSize = 32) {
        LayoutOptions options;
        options.pixelSize = pixelSize;
        options.language = language;
        return engine_->Layout(text, options);
    }

    // Ids in the order of the layout's glyph list, which for right-to-left text is the reverse of
    // reading order.
    static std::vector<uint32_t> GlyphIds(const TextLayout& layout) {
        std::vector<uint32_t> ids;
        for (const PositionedGlyph& glyph : layout.glyphs) ids.push_back(glyph.glyph);
        return ids;
    }

    static TextEngine* engine_;
};

TextEngine* TextLayoutTest::engine_ = nullptr;

// Source bytes [begin, end) as (leftmost x, rightmost x) of their glyphs on screen.
std::pair<float, float> Span(const TextLayout& layout, uint32_t begin, uint32_t end) {
    // Starts inside out, so a range without glyphs gives a left edge of 1e9 and a right edge of
    // -1e9.
    float left = 1e9f, right = -1e9f;
    for (const PositionedGlyph& glyph : layout.glyphs) {
        // Clusters are byte offsets and end is exclusive, so a range of one byte picks the glyph
        // of one ASCII character.
        if (glyph.cluster < begin || glyph.cluster >= end) continue;
        left = std::min(left, glyph.x);
        // Measures up to the end of the advance and not of the ink, so neighbouring spans can meet
        // at the same x.
        right = std::max(right, glyph.x + glyph.advanceX);
    }
    return {left, right};
}

} // namespace

TEST_F(TextLayoutTest, ArabicLettersJoinAndRunRightToLeft) {
    const std::string word = "كتب"; // kaf, teh, beh: initial, medial and final forms
    const TextLayout joined = Shape(word, "ar");
    ASSERT_EQ(joined.lines.size(), 1u);
    EXPECT_TRUE(joined.lines[0].rightToLeft);
    ASSERT_EQ(joined.glyphs.size(), 3u);

    // Visual order is left to right on screen, so the first letter (byte 0) comes last.
    const std::vector<uint32_t> letters = {0, 2, 4};
    for (size_t i = 0; i < 3; ++i) {
        // Turns reading order into screen order: letter 0 is glyph 2, letter 2 is glyph 0.
        const PositionedGlyph& glyph = joined.glyphs[2 - i];
        EXPECT_EQ(glyph.cluster, letters[i]);
        EXPECT_EQ(glyph.face, ArabicFace);
        // Each letter takes two bytes. Shaped alone it has no neighbours and gets its isolated
        // form, so a different glyph id inside the word shows that it was joined.
        const TextLayout isolated = Shape(word.substr(letters[i], 2), "ar");
        ASSERT_EQ(isolated.glyphs.size(), 1u);
        EXPECT_NE(glyph.glyph, isolated.glyphs[0].glyph) << "letter " << i << " kept its isolated form";
    }
    EXPECT_LT(joined.glyphs[0].x, joined.glyphs[2].x);
}

TEST_F(TextLayoutTest, HebrewRunsRightToLeft) {
    const TextLayout layout = Shape("שלום", "he");
    ASSERT_EQ(layout.glyphs.size(), 4u);
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        EXPECT_EQ(layout.glyphs[i].face, HebrewFace);
        // Glyph 0 is the one a font draws for characters it does not have.
        EXPECT_NE(layout.glyphs[i].glyph, 0u);
        EXPECT_EQ(layout.glyphs[i].cluster, 2 * (3 - i)); // two bytes per letter, last letter leftmost
        if (i > 0) {
            EXPECT_GT(layout.glyphs[i].x, layout.glyphs[i - 1].x);
        }
    }
}

TEST_F(TextLayoutTest, SpeedInsideArabicKeepsReadingOrder) {
    const std::string arabic = "السرعة ";
    const std::string text = arabic + "320 km/h";
    // A length in bytes that includes the space after the word, so it is the offset of the digit
    // 3.
    const uint32_t numberAt = static_cast<uint32_t>(arabic.size());
    // Skips the four bytes of "320 ", which leads to the k.
    const uint32_t unitAt = numberAt + 4;
    const TextLayout layout = Shape(text, "ar");
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft);

    // Read right to left: the Arabic word, then 320, then km/h; digits and Latin stay left to right.
    const auto word = Span(layout, 0, numberAt - 1);
    // The three digits without the space after them. The word's range above leaves out its
    // trailing space in the same way, so where the spaces land does not affect the checks.
    const auto number = Span(layout, numberAt, numberAt + 3);
    const auto unit = Span(layout, unitAt, static_cast<uint32_t>(text.size()));
    // From left to right the screen shows km/h, then 320, then the Arabic word.
    EXPECT_LE(unit.second, number.first);
    EXPECT_LE(number.second, word.first);
    // Compares each character with the next one inside 320 and inside km/h. The last digit and the
    // last letter are left out because their neighbour belongs to another run or does not exist.
    for (uint32_t at : {numberAt, numberAt + 1, unitAt, unitAt + 1, unitAt + 2}) {
        EXPECT_LT(Span(layout, at, at + 1).first, Span(layout, at + 1, at + 2).first) << "byte " << at;
    }
    for (const PositionedGlyph& glyph : layout.glyphs) EXPECT_NE(glyph.glyph, 0u);
}

TEST_F(TextLayoutTest, HanTakesTheFormsOfTheUiLanguage) {
    const std::string han = "直骨";
    const TextLayout japanese = Shape(han, "ja");
    const TextLayout simplified = Shape(han, "zh-Hans");
    const TextLayout traditional = Shape(han, "zh-TW");
    // The text is the same each time, so only the language tag can lead to a different face.
    EXPECT_EQ(japanese.glyphs[0].face, JapaneseFace);
    EXPECT_EQ(simplified.glyphs[0].face, SimplifiedFace);
    EXPECT_EQ(traditional.glyphs[0].face, TraditionalFace);
    // Checks the glyph ids as well as the faces, as the drawn forms are what the reader sees.
    EXPECT_NE(GlyphIds(japanese), GlyphIds(simplified));
    EXPECT_NE(GlyphIds(simplified), GlyphIds(traditional));
}

TEST_F(TextLayoutTest, EveryOfferedLanguageShapesWithoutMissingGlyphs) {
    struct Sample {
        const char* language;
        const char* tag;
        const char* text;
    };
    // In the order the language list offers them.
    const Sample samples[] = {
        {"English", "en", "Drive carefully,\tthe police are near!"},
        {"Turkish", "tr", "Yarışı kazandın! Güçlü araçlar seni bekliyor."},
        {"Arabic", "ar", "لقد فزت بالسباق! السرعة 320 km/h"},
        {"French", "fr", "Vous avez gagné 1\u202F234 pièces ! Ça roule, à bientôt."},
        {"German", "de", "Du hast das Rennen gewonnen! Größe, Übung, Straße."},
        {"Indonesian", "id", "Kamu memenangkan balapan! Ambil koinmu."},
        {"Italian", "it", "Hai vinto la gara! Velocità più alta."},
        {"Japanese", "ja", "レースに勝ちました！ガレージへ戻る。"},
        {"Portuguese", "pt", "Você venceu a corrida! Ação e coração."},
        {"Russian", "ru", "Вы выиграли гонку! Ёлка, щётка."},
        {"Spanish", "es", "¡Has ganado la carrera! Señal de acción."},
        {"Korean", "ko", "레이스에서 이겼습니다! 차고로 돌아가세요."},
        {"Swedish", "sv", "Du vann loppet! Så här går det."},
        {"Thai", "th", "คุณชนะการแข่งขันแล้ว! กลับไปที่อู่รถ"},
        {"Ukrainian", "uk", "Ви виграли перегони! Їжак, ґанок, єнот."},
        {"ChineseSimplified", "zh-Hans", "你赢得了比赛！返回车库。"},
        {"Hungarian", "hu", "Megnyerted a versenyt! Őrült gyors műszer."},
    };
    // The samples hold more than letters: the English one has a tab and the French one a narrow
    // no-break space, and these must not end up as glyph 0 either.
    for (const Sample& sample : samples) {
        const TextLayout layout = Shape(sample.text, sample.tag);
        EXPECT_FALSE(layout.glyphs.empty()) << sample.language;
        for (const PositionedGlyph& glyph : layout.glyphs) {
            // The cluster in the message leads to the source byte that no face in the chain could
            // draw.
            EXPECT_NE(glyph.glyph, 0u) << sample.language << ": nothing draws byte " << glyph.cluster;
        }
        EXPECT_GT(layout.width, 0) << sample.language;
    }
}

TEST_F(TextLayoutTest, WrapsOnlyBetweenWords) {
    struct Case {
        const char* tag;
        // Listed singly, so the test knows where a break is allowed. Thai is written without
        // spaces between words, so its separator is empty and the engine has to find the word
        // boundaries itself.
        std::vector<std::string> words;
        const char* separator;
    };
    const Case cases[] = {
        {"th", {"ผม", "ชอบ", "ขับ", "รถ", "เร็ว", "มาก", "คุณ", "ชนะ", "การ", "แข่งขัน"}, ""},
        {"en", {"Drive", "to", "the", "garage", "and", "buy", "a", "faster", "car"}, " "},
    };
    for (const Case& c : cases) {
        std::string text;
        // Byte offsets at which a line may begin or end. In "Drive to" the first word ends at 5
        // and the second starts at 6, so a line that kept the space would end at an offset in
        // neither set. In Thai one word's end is the next one's start.
        std::set<uint32_t> wordStarts, wordEnds;
        float widest = 0;
        for (const std::string& word : c.words) {
            if (!text.empty()) text += c.separator;
            wordStarts.insert(static_cast<uint32_t>(text.size()));
            text += word;
            wordEnds.insert(static_cast<uint32_t>(text.size()));
            // Measured at the same size as the wrapped layouts below, or the boxes would not match
            // the words.
            widest = std::max(widest, Shape(word, c.tag, 24).width);
        }
        // The narrowest box still holds the widest word with a pixel to spare, so no word ever has
        // to be cut. The wider ones put several words on a line.
        for (const float box : {widest + 1, 2 * widest, 3 * widest}) {
            LayoutOptions options;
            options.pixelSize = 24;
            options.language = c.tag;
            options.boxWidth = box;
            const TextLayout layout = engine_->Layout(text, options);
            EXPECT_GT(layout.lines.size(), 1u) << c.tag << " box " << box;
            // Only the width is limited here, so a text that wraps between words counts as
            // fitting, however many lines it takes.
            EXPECT_TRUE(layout.fits) << c.tag << " box " << box;
            for (const TextLine& line : layout.lines) {
                EXPECT_TRUE(wordStarts.count(line.byteBegin)) << c.tag << ": line starts inside a word at " << line.byteBegin;
                EXPECT_TRUE(wordEnds.count(line.byteEnd)) << c.tag << ": line ends inside a word at " << line.byteEnd;
                EXPECT_LE(line.width, box) << c.tag;
            }
        }
    }
}

TEST_F(TextLayoutTest, WrappedLinesDrawWhatEachLineAloneWould) {
    const std::pair<const char*, std::string> cases[] = {
        {"ar", "لقد فزت بالسباق في المدينة الكبيرة، عد إلى المرآب الآن"},
        {"th", "คุณชนะการแข่งขันแล้ว กลับไปที่อู่รถเพื่ออัปเกรดรถของคุณ"},
        {"en", "Office traffic: fine, affluent drivers waffle."},
        {"en", "AVAVAVAVAVAVAVAVAVAVAVAVAVAV"}, // cut inside the word, between kerned pairs
    };
    for (const auto& [tag, text] : cases) {
        LayoutOptions options;
        options.pixelSize = 20;
        options.language = tag;
        options.boxWidth = 120;
        const TextLayout wrapped = engine_->Layout(text, options);
        // More than two lines, so at least one has a break at both of its ends.
        ASSERT_GT(wrapped.lines.size(), 2u) << tag;
        for (const TextLine& line : wrapped.lines) {
            // Cuts the line's bytes out of the source and lays them out alone, which gives the
            // shapes a line must have when nothing stands beside it.
            const std::string piece = text.substr(line.byteBegin, line.byteEnd - line.byteBegin);
            const TextLayout alone = Shape(piece, tag, 20);
            std::vector<uint32_t> drawn;
            // A line owns a run of the layout's shared glyph list, so its glyphs are reached by
            // index from firstGlyph.
            for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
                drawn.push_back(wrapped.glyphs[g].glyph);
            // Joined letters, ligatures and kerning depend on neighbours. If a line kept glyphs
            // from shaping the whole text, a letter at the break could still have the form that
            // connects to one on the next line.
            EXPECT_EQ(drawn, GlyphIds(alone)) << tag << ": line \"" << piece << "\"";
            // Catches what equal ids cannot show, such as kerning towards a letter that has moved
            // to the next line.
            EXPECT_NEAR(line.width, alone.width, 0.01f) << tag << ": line \"" << piece << "\"";
        }
    }
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsCutAndDoesNotFit) {
    LayoutOptions options;
    options.pixelSize = 24;
    options.boxWidth = 60;
    const TextLayout layout = engine_->Layout("Supercalifragilistic", options);
    // There is no space to break at, so the word is cut to stay inside the box, and fits reports
    // that this was needed.
    EXPECT_FALSE(layout.fits);
    EXPECT_GT(layout.lines.size(), 1u);
    for (const TextLine& line : layout.lines) {
        // Each line takes at least one glyph, without which the cutting would never get to the end
        // of the word.
        EXPECT_GT(line.glyphCount, 0u);
        EXPECT_LE(line.width, 60);
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "You won the race! Collect your coins in the garage.";
    LayoutOptions options;
    options.boxWidth = 200;
    options.boxHeight = 60;
    options.bestFit = true;
    options.minPixelSize = 6;
    options.maxPixelSize = 64;
    const TextLayout fitted = engine_->Layout(text, options);
    EXPECT_TRUE(fitted.fits);
    // Below the upper limit, so it was the box that decided the size, and one size larger is still
    // allowed for the next check.
    EXPECT_LT(fitted.pixelSize, 64);
    EXPECT_LE(fitted.width, 200);
    EXPECT_LE(fitted.height, 60);

    options.bestFit = false;
    // Lays out the same text in the same box one pixel larger. That this fails shows the chosen
    // size to be the largest that fits, and not just one that does.
    options.pixelSize = fitted.pixelSize + 1;
    EXPECT_FALSE(engine_->Layout(text, options).fits);

    options.bestFit = true;
    options.boxHeight = 1000;
    options.boxWidth = 1000;
    // With ample room the size stops at maxPixelSize and does not grow on to fill the box.
    EXPECT_EQ(engine_->Layout("OK", options).pixelSize, 64);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        float expectedLeft;   // as a fraction of the free width
        float expectedTop;    // as a fraction of the free height
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
        {HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 1, 1},
    };
    for (const Case& c : cases) {
        LayoutOptions options;
        options.pixelSize = 20;
        options.boxWidth = 300;
        options.boxHeight = 200;
        options.horizontal = c.horizontal;
        options.vertical = c.vertical;
        const TextLayout layout = engine_->Layout("Garage\nUpgrades", options);
        ASSERT_EQ(layout.lines.size(), 2u);
        for (const TextLine& line : layout.lines) {
            // Each line is placed by its own width. A centred line of width 100 has 200 free and
            // starts at 100.
            EXPECT_NEAR(line.left, c.expectedLeft * (300 - line.width), 0.01f);
            // A glyph's x already includes its own offset; taking that off gives the pen position,
            // which for the first glyph is the line's left edge.
            EXPECT_NEAR(layout.glyphs[line.firstGlyph].x - layout.glyphs[line.firstGlyph].offsetX, line.left, 0.01f);
        }
        const TextLine& first = layout.lines.front();
        // The baseline less the ascent is the top of the first line. The lines move as one block:
        // with a height of 50, middle alignment leaves 150 free and starts at 75.
        EXPECT_NEAR(first.baseline - first.ascent, c.expectedTop * (200 - layout.height), 0.01f);
        EXPECT_GT(layout.lines[1].baseline, first.baseline);
    }
}

TEST_F(TextLayoutTest, NewlinesStartNewLinesAndEmptyTextHasOneLine) {
    const TextLayout layout = Shape("one\r\ntwo\n", "en", 20);
    // The carriage return and newline at bytes 3 and 4 count as one break, so "two" covers bytes 5
    // to 8. The newline at the end opens a third line with nothing on it.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].byteBegin, 0u);
    EXPECT_EQ(layout.lines[0].byteEnd, 3u);
    EXPECT_EQ(layout.lines[1].byteBegin, 5u);
    EXPECT_EQ(layout.lines[1].byteEnd, 8u);
    EXPECT_EQ(layout.lines[2].glyphCount, 0u);

    const TextLayout empty = Shape("", "en", 20);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.width, 0);
    // An empty text still takes up the height of its one line, though it has no width.
    EXPECT_GT(empty.height, 0);
}

TEST_F(TextLayoutTest, MalformedUtf8StillLaysOut) {
    // Three kinds of broken input: C3 starts a two-byte character but a space follows, FF never
    // occurs in UTF-8, and ED A0 80 encodes a surrogate, which UTF-8 does not allow.
    const TextLayout layout = Shape(std::string("ok\xC3 \xFF\xED\xA0\x80!"), "en", 20);
    EXPECT_EQ(layout.lines.size(), 1u);
    // The well-formed characters o, k, space and ! already make four, so malformed bytes must not
    // cost the text around them.
    EXPECT_GT(layout.glyphs.size(), 3u);
}
