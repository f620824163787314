#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {
class Material;
} // namespace engine

// One weather preset: fog, sky, sunlight and rain.
struct Weather {
    std::string name; // shown in reports: "Clear", "Rain", ...
    engine::Vec4 FogColor{0.74f, 0.8f, 0.86f, 1.0f};
    float Fog_Start = 400;  // metres
    float Fog_End = 8000;   // metres
    std::shared_ptr<engine::Material> SkyboxMat;
    float RainVolume = 0;   // particles per second; 0 is dry
    float RainAngle = 0;    // degrees of slant about the forward axis
    engine::Vec4 SunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float SunIntensity = 1.0f;
    engine::Vec4 Ambient{0.42f, 0.44f, 0.5f, 1.0f};
    bool night = false; // night-only lights shine
    engine::Vec4 WindowGlow{0.0f}; // emission of the city's lit window panes; black by day
};
