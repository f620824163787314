#include "app/DemoPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

#include <cmath>

using engine::UiRect;
using engine::Vec4;

void DemoPanel::Start() { renderer_ = engine::Engine::Current().GetSystem<engine::Renderer>(); }

void DemoPanel::LateUpdate() {
    if (!renderer_) return;
    engine::UiDrawList& ui = renderer_->ScreenUi();
    const UiRect& p = kPanel;
    float t = engine::Time::time();
    ui.AddRect(p, kPanelColor);
    ui.AddRect({p.x, p.y, p.width, 36}, {0.18f, 0.42f, 0.85f, 1.0f});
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
