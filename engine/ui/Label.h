#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextMeasurer.h"

#include <string>

namespace engine {

// Text in a rect. With wrap, lines break to fit the rect's width. With bestFit, the text is
// drawn at the largest whole size in [minSize, maxSize] at which it fits the rect (minSize when
// none does), instead of fontSize. language empty: the UI's language (UiSystem::TextLanguage).
// A line's direction comes from its first letter (left to right without one); mirrored, a label
// with rightToLeftWhenMirrored reads from the right even without one, so a row of figures
// ("1:30 - 0:12") keeps the order of the mirrored captions above it. Labels do not catch touches
// unless told to.
class Label : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    std::string language;
    bool rightToLeftWhenMirrored = false;

    Label() { raycastTarget = false; }

    // The size the text is drawn at in its current rect.
    int DrawnFontSize() const;
    // The text's size unwrapped, and its height when wrapped at a width.
    float PreferredWidth() const;
    float PreferredHeight(float width) const;
    const std::string& Language() const;

    void Draw(const GraphicDrawContext& ctx) override;

private:
    Vec2 Measure(int size, float maxWidth, bool wrapLines) const;

    mutable RecentMeasures measured_;
    struct Fitted {
        std::string text, language;
        Vec2 box{-1.0f};
        int minSize = 0, maxSize = 0;
        bool wrap = false;
        int size = 0;
    };
    mutable Fitted fitted_;
};

} // namespace engine
