#include "app/DemoPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"

#include <cmath>

using engine::UiRect;
using engine::Vec4;

void DemoPanel::Start() { renderer_ = engine::Engine::Current().GetSystem<engine::Renderer>(); }

void DemoPanel::LateUpdate() {
    if (!renderer_) return;
    engine::UiGeometry& ui = renderer_->ScreenUi();
    const UiRect& p = kPanel;
    float t = engine::Time::time();
    ui.AddRect(p, kPanelColor);
    ui.AddRect({p.x, p.y, p.width, 36}, {0.18f, 0.42f, 0.85f, 1.0f});
    if (engine::TextPainter* text = renderer_->Text()) {
        struct Label {
            const char* text;
            const char* language;
            UiRect box;
            engine::HorizontalAlign align;
        };
        const Label labels[] = {
            {"citydrive \u2014 renderer and UI", "en", {p.x + 12, p.y + 4, 416, 30}, engine::HorizontalAlign::Left},
            {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a \u0627\u0644\u0645\u062f\u064a\u0646\u0629", "ar",
             {p.x + 20, p.y + 44, 300, 30}, engine::HorizontalAlign::Right},
            {"\u0e22\u0e34\u0e19\u0e14\u0e35\u0e15\u0e49\u0e2d\u0e19\u0e23\u0e31\u0e1a\u0e2a\u0e39\u0e48\u0e40\u0e21\u0e37\u0e2d\u0e07", "th",
             {p.x + 20, p.y + 76, 300, 30}, engine::HorizontalAlign::Left},
            {"\u8857\u3078\u3088\u3046\u3053\u305d", "ja", {p.x + 20, p.y + 108, 300, 30}, engine::HorizontalAlign::Left},
        };
        for (const Label& l : labels) {
            engine::LayoutOptions o;
            o.pixelSize = 22;
            o.language = l.language;
            o.horizontal = l.align;
            o.vertical = engine::VerticalAlign::Middle;
            text->Paint(l.text, o, l.box, Vec4(1.0f), ui);
        }
    }
    float fill = 0.5f + 0.5f * std::sin(t * 0.8f);
    ui.AddRect({p.x + 20, p.y + 150, 300, 18}, {0.2f, 0.24f, 0.32f, 1.0f});
    ui.AddFilledRect({p.x + 20, p.y + 150, 300, 18}, {0.3f, 0.85f, 0.45f, 1.0f}, nullptr, {0, 0, 1, 1},
                     engine::UiFill::Horizontal, fill, 0, true);
    ui.AddRect({p.x + 350, p.y + 120, 64, 64}, {0.2f, 0.24f, 0.32f, 1.0f});
    ui.AddFilledRect({p.x + 350, p.y + 120, 64, 64}, {1.0f, 0.75f, 0.2f, 1.0f}, nullptr, {0, 0, 1, 1},
                     engine::UiFill::Radial360, 0.05f + 0.95f * std::fmod(t * 0.25f, 1.0f), 2, true);

    // Icons along the bottom of the screen, fading in and out in a wave.
    float screenH = float(renderer_->ScreenHeight());
    const int perRow = 49;
    for (int i = 0; i < iconCount; ++i) {
        int row = i / perRow, col = i % perRow;
        float alpha = 0.55f + 0.45f * std::sin(t * 2.0f + float(col) * 0.3f);
        Vec4 color{0.3f + 0.7f * float(col) / perRow, 0.5f, 1.0f - 0.6f * float(row) / 4.0f, alpha};
        ui.AddRect({24.0f + float(col) * 22.0f, screenH - 24.0f - float(4 - row) * 22.0f, 18, 18}, color);
    }
}
