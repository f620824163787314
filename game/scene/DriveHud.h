#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Label;
class Slider;
} // namespace engine

// The test ground's small HUD (assets/ui/DriveHud.json): speed, gear and nitro of the player's
// car each frame, and the drift panel, coin and level labels, which it hands to the car
// assistant's HUD seam when it starts. Without a panel it is only the speedometer.
class DriveHud : public engine::Component {
public:
    engine::Ref<engine::Label> speedText, gearText;
    engine::Ref<engine::Image> nitroFill;
    engine::Ref<engine::GameObject> panel, driftPanel;
    engine::Ref<engine::Label> driftText, driftXText, coinText, levelText;
    engine::Ref<engine::Slider> driftSlider;

    void Start() override;
    void Update() override;
};
