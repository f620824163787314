#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class FadeGroup;
class Image;
} // namespace engine

// The demo's UI, built with the UI toolkit on a screen canvas laid out for 1280 x 720: a panel
// with a title bar, greetings in Arabic, Thai and Japanese, a filling bar and a radial fill, and
// rows of small icons that fade in turn (200 items in all). This component animates it.
class DemoPanel : public engine::Component {
public:
    // Where the panel sits at 1280 x 720, in pixels from the top left.
    static constexpr engine::Vec2 kPanelTopLeft{24, 24};
    static constexpr engine::Vec2 kPanelSize{440, 210};
    static constexpr engine::Vec4 kPanelColor{0.08f, 0.11f, 0.18f, 1.0f};
    static constexpr int kIcons = 190;

    // Makes the canvas and everything on it.
    static void Build();

    void Update() override;

private:
    engine::Image* bar_ = nullptr;
    engine::Image* dial_ = nullptr;
    std::vector<engine::FadeGroup*> rows_;
};
