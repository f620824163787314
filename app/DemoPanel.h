#pragma once
#include "engine/core/Component.h"
#include "engine/render/UiGeometry.h"

namespace engine {
class Renderer;
}

// The demo's UI: a panel with a title bar, greetings in four scripts, a filling bar and a radial
// fill, and a strip of small icons, drawn into the renderer's screen UI every frame (200 items).
class DemoPanel : public engine::Component {
public:
    // Where the panel sits, in screen pixels from the top left.
    static constexpr engine::UiRect kPanel{24, 24, 440, 210};
    static constexpr engine::Vec4 kPanelColor{0.08f, 0.11f, 0.18f, 1.0f};
    int iconCount = 190;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Renderer* renderer_ = nullptr;
};
