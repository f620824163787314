#pragma once
#include "Content.h"
#include "Materials.h"

namespace carparts {

inline constexpr int kWheelCount = 54;
inline constexpr int kSpoilerCount = 15;
inline constexpr int kNeonCount = 9; // 0: none
inline constexpr int kSkinCount = 12;
// Wheels with a finish of their own: no rim colour, and the shop's premium price.
inline constexpr int kFirstPremiumWheel = 47;

Json BuildWheel(int index);
Json BuildSpoiler(int index);
Json BuildNeon(int index);
Json BuildPlate();
// The appearance applier's data (palette, camber presets, materials, underglow and plate models)
// and the shop's counts.
Json AppearanceData();
Json ItemsData();

std::vector<MaterialSpec> PartMaterials();

// Skins: textures over the body's loft (u along the car, nose at the right; v around it, the
// roof's centre line at the top), and the liveries of the fixed-look cars.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
Picture BuildSkin(int index);
Picture BuildNeonGlow();
// Liveries of the fixed-look cars by name ("Liveries/22").
std::vector<std::pair<std::string, Picture>> BuildLiveries();

} // namespace carparts
