#pragma once
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

// Scene-wide look, owned by the renderer: fog, ambient light, sky, and the quality knobs.
struct RenderSettings {
    // Linear fog by distance from the camera: none before fogStart, full at fogEnd.
    bool fog = false;
    Vec4 fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float fogStart = 400.0f;
    float fogEnd = 8000.0f;

    Vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    // Drawn by cameras that clear to the sky (a "Sky" material); none: they clear to their colour.
    std::shared_ptr<Material> skybox;

    // Level-of-detail groups switch levels as if objects were this many times larger on screen.
    float lodBias = 1.0f;
    // Sun shadows (for lights that cast them), within this distance of the camera.
    bool shadows = false;
    float shadowDistance = 80.0f;
    int shadowMapSize = 2048;
    // Point and spot lights on each draw (at most kMaxLightsPerDraw); 0 drops them, the cheap path.
    int lightsPerDraw = 4;
    // Lights marked night-only (headlights, lit windows) shine.
    bool night = false;
    // The 3D view is drawn at this fraction of the screen resolution and scaled up; the UI is not.
    float renderScale = 1.0f;
};

} // namespace engine
