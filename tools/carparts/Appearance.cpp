// Underglow, the number plate, the palette and the data the appearance applier and the shop read.
#include "Parts.h"

#include <string>

namespace carparts {

namespace {

struct NeonColour {
    const char* name;
    Vec4 color;
};
const NeonColour kNeon[kNeonCount - 1] = {
    {"Cyan", {0.1f, 0.85f, 1.0f, 1}},  {"Magenta", {1.0f, 0.15f, 0.8f, 1}}, {"Red", {1.0f, 0.12f, 0.1f, 1}},
    {"Green", {0.2f, 1.0f, 0.3f, 1}},  {"Blue", {0.2f, 0.35f, 1.0f, 1}},    {"Purple", {0.6f, 0.2f, 1.0f, 1}},
    {"Orange", {1.0f, 0.5f, 0.1f, 1}}, {"White", {0.9f, 0.92f, 1.0f, 1}},
};

// The palette: paint, window tint, tyre smoke, wheel and spoiler colours all index it. Entry 8 is
// the white under a skin, entry 9 the dark window tint (also a black paint).
const Vec4 kPalette[] = {
    {0.66f, 0.68f, 0.71f, 1},   // 0 silver
    {0.78f, 0.05f, 0.06f, 1},   // 1 red
    {0.98f, 0.78f, 0.1f, 1},    // 2 yellow
    {0.18f, 0.62f, 0.2f, 1},    // 3 green
    {0.05f, 0.6f, 0.7f, 1},     // 4 teal
    {0.08f, 0.25f, 0.78f, 1},   // 5 blue
    {0.42f, 0.12f, 0.62f, 1},   // 6 purple
    {0.95f, 0.42f, 0.05f, 1},   // 7 orange
    {0.95f, 0.95f, 0.95f, 1},   // 8 white (under a skin)
    {0.07f, 0.075f, 0.085f, 1}, // 9 black (the window tint)
    {0.24f, 0.25f, 0.27f, 1},   // 10 graphite
    {0.06f, 0.1f, 0.3f, 1},     // 11 midnight blue
    {0.55f, 0.75f, 0.1f, 1},    // 12 lime
    {0.92f, 0.32f, 0.6f, 1},    // 13 pink
};

} // namespace

Json BuildNeon(int index) {
    Json root = Node("Neon " + std::to_string(index));
    if (index == 0) return root; // no underglow
    const std::string name = kNeon[index - 1].name;
    // A soft pool of light on the ground and the two tubes along the sills, for a unit footprint
    // (the car's underglow scale stretches it to the car).
    AddChild(root, Part("Glow", BoxShape({1.3f, 0.002f, 1.15f}), {"NeonGlow" + name}, {0, 0.0f, 0}));
    for (float side : {-1.0f, 1.0f})
        AddChild(root, Part(side < 0 ? "TubeL" : "TubeR", BoxShape({0.012f, 0.02f, 0.8f}), {"NeonTube" + name},
                            {side * 0.44f, 0.12f, 0}));
    return root;
}

Json BuildPlate() {
    Json root = Node("Plate");
    AddChild(root, Part("Board", BevelBoxShape({0.52f, 0.12f, 0.012f}, 0.004f), {Mat::Plate}));
    AddChild(root, Part("Band", BoxShape({0.05f, 0.11f, 0.004f}), {"PlateBand"}, {-0.23f, 0, -0.0065f}));
    Json text = Node("Text", {0.02f, 0, -0.0075f});
    text["Text3D"] = {{"text", ""}, {"fontSize", 32}, {"characterSize", 0.0027}, {"color", Numbers(Vec4(0.08f, 0.08f, 0.12f, 1))}};
    AddChild(root, text);
    return root;
}

Json AppearanceData() {
    Json palette = Json::array();
    for (const Vec4& c : kPalette) palette.push_back(Numbers(c));
    // Camber presets, front and rear: index = 3 x front level + rear level, levels 0, 8, 18 degrees.
    Json camber = Json::array();
    for (float front : {0.0f, 8.0f, 18.0f})
        for (float rear : {0.0f, 8.0f, 18.0f}) camber.push_back(Numbers(Vec2(front, rear)));
    Json neon = Json::array();
    for (int i = 0; i < kNeonCount; ++i) neon.push_back("Neon/" + std::to_string(i));
    return {{"CarBodyColor", palette},
            {"CamberPresets", camber},
            {"BodyMaterial", Mat::Body},
            {"WindowMaterial", Mat::Window},
            {"SmokeMaterial", Mat::Smoke},
            {"WheelPaintMaterial", Mat::WheelPaint},
            {"SpoilerPaintMaterial", Mat::SpoilerPaint},
            {"NeonObj", neon},
            {"PlateObj", "CarParts/Plate"}};
}

Json ItemsData() {
    Json premium = Json::array();
    for (int i = kFirstPremiumWheel; i < kWheelCount; ++i) premium.push_back(i);
    return {{"colors", std::size(kPalette)}, {"skins", kSkinCount},  {"wheels", kWheelCount},
            {"premiumWheels", premium},      {"spoilers", kSpoilerCount + 1}, {"neons", kNeonCount},
            {"cambers", 9}};
}

std::vector<MaterialSpec> PartMaterials() {
    std::vector<MaterialSpec> m = {
        Lit("WheelChrome", {0.6f, 0.61f, 0.63f, 1}, 1.0f, {0, 0, 0, 1}, 0.9f),
        Lit("WheelGold", {0.85f, 0.62f, 0.2f, 1}, 0.95f, {0, 0, 0, 1}, 0.5f),
        Lit("WheelGunmetal", {0.2f, 0.21f, 0.23f, 1}, 0.85f, {0, 0, 0, 1}, 0.4f),
        Lit("WheelBronze", {0.5f, 0.34f, 0.17f, 1}, 0.85f, {0, 0, 0, 1}, 0.4f),
        Lit("WheelBlackRed", {0.05f, 0.05f, 0.055f, 1}, 0.9f, {0.12f, 0.0f, 0.0f, 1}, 0.4f),
        Lit("PlateBand", {0.1f, 0.2f, 0.6f, 1}, 0.4f),
    };
    for (const NeonColour& n : kNeon) {
        m.push_back(Additive(std::string("NeonGlow") + n.name, Vec4(Vec3(n.color) * 1.3f, 1), "CarParts/NeonGlow"));
        m.push_back(Lit(std::string("NeonTube") + n.name, n.color, 0.5f, n.color * 2.0f));
    }
    return m;
}

} // namespace carparts
