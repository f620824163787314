/*
 * Measures and draws text, keeping recent results because layout and drawing ask repeatedly.
 * Measurements pass through measured_, while fitted_ holds the last best-fit size together with
 * the inputs it was found for.
 */
#include "engine/ui/Label.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const std::string& Label::Language() const {
    return language.empty() ? UiSystem::Of(gameObject().engine()).TextLanguage() : language;
}

Vec2 Label::Measure(int size, float maxWidth, bool wrapLines) const {
    return measured_.Measure(text, size, maxWidth, wrapLines, Language());
}

// Both preferred sizes use fontSize, even with bestFit.
float Label::PreferredWidth() const { return Measure(fontSize, 0.0f, false).x; }

float Label::PreferredHeight(float width) const { return Measure(fontSize, width, wrap).y; }

int Label::DrawnFontSize() const {
    if (!bestFit) return fontSize;
    const RectTransform* rt = GetComponent<RectTransform>();
    Vec2 box = rt ? rt->Size() : Vec2(0.0f);
    const std::string& lang = Language();
    Fitted& f = fitted_;
    // Every input of the search is compared; a new property that affects the fit must be added
    // here and to Fitted.
    if (f.box == box && f.minSize == minSize && f.maxSize == maxSize && f.wrap == wrap && f.text == text &&
        f.language == lang)
        return f.size;
    auto fits = [&](int size) {
        Vec2 s = Measure(size, box.x, wrap);
        // Half a unit of slack absorbs rounding in the rect or the measurement.
        return s.x <= box.x + 0.5f && s.y <= box.y + 0.5f;
    };
    // The largest size that fits, assuming bigger never fits better.
    int lo = minSize, hi = std::max(minSize, maxSize);
    if (!fits(lo)) {
        hi = lo;
    } else {
        while (lo < hi) {
            // Rounds up so that the range shrinks each time: with lo 10 and hi 11, rounding down
            // would try 10, fit, and loop forever. From 10..40 the first try is 25.
            int mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
    }
    // The loop ends with lo equal to hi, and hi was set to minSize when even that did not fit.
    f = {text, lang, box, minSize, maxSize, wrap, hi};
    return f.size;
}

void Label::Draw(const GraphicDrawContext& ctx) {
    if (text.empty()) return;
    UiDrawItem& item = AddItem(ctx, UiDrawItem::Kind::Text);
    item.text = text;
    item.fontSize = DrawnFontSize();
    item.alignment = ctx.mirrored ? Mirrored(alignment) : alignment;
    item.wrap = wrap;
    item.language = Language();
    item.rightToLeft = ctx.mirrored && rightToLeftWhenMirrored;
}

} // namespace engine
