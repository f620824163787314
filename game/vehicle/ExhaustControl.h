#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ColorGrading;
class GameObject;
} // namespace engine

// Shows and stretches the current car's exhaust and nitro flames each frame: the flames grow
// while the player's car backfires (ExhaustActive) or burns nitro (NitroActive), flicker once
// long, and shrink away after; while nitro burns the city camera's picture warms up (colour
// temperature from -0.2 toward -1.2) and cools back slowly after. The flags are raised and
// lowered by the player's vehicle controller (wired by the main scene). Idle while the garage
// has no current car with its CarInfo. One instance, registered as ExhaustControl::instance.
class ExhaustControl : public engine::Component {
public:
    static engine::Ref<ExhaustControl> instance;

    bool ExhaustActive = false;
    bool NitroActive = false;
    float ExhaustLerp = 0.0f;       // flame length factor
    float ExhaustFlipEffect = 0.0f; // flicker added to the length
    engine::Ref<engine::ColorGrading> ColorEffect;
    float CameraNitroEffect = 0.0f; // nitro warmth, 0..4
    engine::Ref<engine::GameObject> NitroTrailer;

    void Awake() override;
    void Update() override;
};
