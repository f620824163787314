/*
 * Gives the renderer a private material at start, then steps its texture offset whenever the
 * accumulated game time passes ScrollSpeed.
 */
#include "game/missions/RaceArrowShaderFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

void RaceArrowShaderFX::Start() {
    if (!Rend) Rend = GetComponent<engine::MeshRenderer>();
    if (Rend && Rend->SharedMaterial()) Rend->SetSharedMaterial(std::make_shared<engine::Material>(*Rend->SharedMaterial()));
}

void RaceArrowShaderFX::Update() {
    Offset += engine::Time::deltaTime();
    // Time beyond ScrollSpeed is dropped by the reset, so a long frame still gives a single step
    // and no burst to catch up.
    if (Offset <= ScrollSpeed) return;
    Offset = 0;
    if (!Rend || !Rend->SharedMaterial()) return;
    engine::Material& material = *Rend->SharedMaterial();
    float x = material.GetTextureOffset(TextureName).x - 0.2f;
    if (x <= -1.0f) x += 1.0f; // the texture repeats: whole steps back keep the offset small and exact
    material.SetTextureOffset(TextureName, {x, 0.0f});
}
