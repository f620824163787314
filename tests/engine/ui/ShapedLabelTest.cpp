/*
 * Checks that labels wrap, grow and choose their font size by real text shaping. One text engine
 * serves the whole suite, and each test makes a measurer over it the current one for its own
 * duration. Expected sizes come from laying the same string out directly with that engine, so no
 * font metrics are written into the test.
 */
#include "UiTestSupport.h"

#include "engine/text/TextEngine.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/ShapedTextMeasurer.h"

using namespace uitest;

namespace {

class ShapedLabel : public UiTest {
protected:
    static void SetUpTestSuite() { text_ = new TextEngine(); }
    static void TearDownTestSuite() {
        delete text_;
        text_ = nullptr;
    }
    void SetUp() override { TextMeasurer::SetCurrent(&measurer_); }
    // The measurer is a member and dies with the fixture, so the global pointer must let go of it
    // first.
    void TearDown() override { TextMeasurer::SetCurrent(nullptr); }

    // A width of 0 means no wrapping.
    static Vec2 Real(std::string_view s, int size, float width, std::string_view language = "en") {
        LayoutOptions o;
        o.pixelSize = size;
        o.language = language;
        o.boxWidth = width;
        o.wrap = width > 0;
        TextLayout l = text_->Layout(s, o);
        return {l.width, l.height};
    }

    static TextEngine* text_;
    // Dereferences text_, which holds because gtest runs SetUpTestSuite before it constructs the
    // first fixture.
    ShapedTextMeasurer measurer_{*text_};
};
TextEngine* ShapedLabel::text_ = nullptr;

TEST_F(ShapedLabel, LabelsAreMeasuredWithTheRealFonts) {
    const std::string message = "Meet me at the garage before the race starts, and bring the new wheels.";
    GameObject* bubble = Make("Bubble", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 10}});
    auto* label = bubble->AddComponent<Label>();
    label->text = message;
    label->fontSize = 28;
    bubble->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;

    GameObject* title = Make("Title", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 60}});
    auto* fitted = title->AddComponent<Label>();
    fitted->text = "مهمة جديدة"; // "new mission", shaped right to left
    fitted->language = "ar";
    fitted->wrap = false;
    fitted->bestFit = true;
    fitted->minSize = 10;
    fitted->maxSize = 80;
    Frame();

    const Vec2 real = Real(message, 28, 300);
    EXPECT_GT(real.y, Real(message, 28, 0).y * 2) << "the message needs several lines at this width";
    EXPECT_FLOAT_EQ(bubble->GetComponent<RectTransform>()->Size().y, real.y);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), Real(message, 28, 0).x);

    const int size = fitted->DrawnFontSize();
    // Allows half a unit over the 240 x 60 box for rounding.
    auto fits = [&](int s) {
        Vec2 r = Real(fitted->text, s, 0, "ar");
        return r.x <= 240.5f && r.y <= 60.5f;
    };
    EXPECT_TRUE(fits(size));
    // Strictly between the limits, so the box decided the size and not minSize or maxSize.
    EXPECT_GT(size, fitted->minSize);
    EXPECT_LT(size, fitted->maxSize);
    EXPECT_FALSE(fits(size + 1)) << "the largest size that fits: " << size;
    EXPECT_EQ(ui.DrawList().batches[0].items[1].fontSize, size);
}

} // namespace
