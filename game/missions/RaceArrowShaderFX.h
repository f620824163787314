#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class MeshRenderer;
}

// Marches the arrow texture of a race-route arrow: every ScrollSpeed seconds of game time the
// texture named TextureName steps 0.2 sideways, so the chevrons on it seem to run ahead. It moves
// its own copy of the renderer's material, so arrows never step each other.
class RaceArrowShaderFX : public engine::Component {
public:
    float ScrollSpeed = 0.4f; // seconds between steps (the name notwithstanding)
    engine::Ref<engine::MeshRenderer> Rend; // the arrow's renderer; its own when not set
    float Offset = 0;         // seconds since the last step
    std::string TextureName = "_MainTex";

    void Start() override;
    void Update() override;
};
