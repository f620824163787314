#pragma once
#include "Content.h"

namespace carparts {

// Names of the materials the models use.
namespace Mat {
inline constexpr const char* Body = "CarBody";         // shared paint: the appearance applier colours it
inline constexpr const char* Window = "CarWindow";     // shared glass tint
inline constexpr const char* WheelPaint = "WheelPaint"; // shared rim colour
inline constexpr const char* SpoilerPaint = "SpoilerPaint";
inline constexpr const char* Smoke = "TyreSmoke";
inline constexpr const char* LightNormal = "CarLightNormal";
inline constexpr const char* LightBrake = "CarLightBrake";
inline constexpr const char* HeadLight = "HeadLight";
inline constexpr const char* Indicator = "Indicator";
inline constexpr const char* Trim = "BlackTrim";       // bumpers, wheel wells, grilles
inline constexpr const char* Grille = "Grille";
inline constexpr const char* Chrome = "Chrome";
inline constexpr const char* Rubber = "Rubber";
inline constexpr const char* RimShadow = "RimShadow";   // the inside of a wheel
inline constexpr const char* BrakeDisc = "BrakeDisc";
inline constexpr const char* Plate = "PlateWhite";
inline constexpr const char* Flame = "ExhaustFlame";
inline constexpr const char* NitroFlame = "NitroFlame";
inline constexpr const char* Glass = "FixedGlass";      // windows of cars with a fixed look
} // namespace Mat

struct MaterialSpec {
    std::string name;
    Json json;
};

// A lit material: colour, glossiness, emission when not black, and how much it mirrors the sky.
MaterialSpec Lit(const std::string& name, const Vec4& color, float glossiness, const Vec4& emission = Vec4(0, 0, 0, 1),
                 float reflection = 0.0f);
// Car paint: glossy, mirroring the sky a little.
MaterialSpec Paint(const std::string& name, const Vec4& color, const std::string& texture = "");
MaterialSpec Additive(const std::string& name, const Vec4& color, const std::string& texture = "");

// Every material of the car parts, the fixed looks' own colours included.
std::vector<MaterialSpec> AllMaterials();

} // namespace carparts
