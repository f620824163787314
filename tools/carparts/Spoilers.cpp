// Spoiler models: the origin sits on the trunk lid at the middle of the spoiler's foot, the car's
// width of 1.8 m at scale 1; +z is the car's front. The wing takes the spoiler colour.
#include "Parts.h"

#include <algorithm>
#include <cmath>

namespace carparts {

namespace {

// An airfoil across the car: its outline in the car's side view (x toward the rear, y up) turned
// so the extrusion runs along the car's x.
Json Airfoil(float chord, float thickness, float span) {
    const float c = chord * 0.5f, t = thickness;
    return ExtrusionShape({{-c, 0.2f * t}, {-c + 0.15f * chord, t}, {0.1f * chord, 0.95f * t}, {c, 0.3f * t},
                           {c, 0.0f}, {0.1f * chord, -0.1f * t}, {-c + 0.12f * chord, -0.25f * t}},
                          span);
}

// A ducktail: a wedge rising toward the rear.
Json Wedge(float length, float height, float span) {
    const float l = length * 0.5f;
    return ExtrusionShape({{-l, 0}, {l, 0}, {l, height}, {l - 0.02f, height}}, span);
}

struct SpoilerStyle {
    float span = 1.45f, chord = 0.26f, thick = 0.04f, height = 0.22f, angle = 8.0f;
    int uprights = 2;      // 0: a lip on the lid
    bool endplates = true, second = false, swan = false, split = false, gurney = false;
    float lip = 0;         // a ducktail under the wing: its length
    bool blackStands = true;
};

SpoilerStyle StyleOf(int index) {
    SpoilerStyle s;
    switch (index) {
    case 0: s.uprights = 0; s.lip = 0.2f; s.height = 0.05f; s.endplates = false; break;
    case 1: s.uprights = 0; s.lip = 0.32f; s.height = 0.09f; s.endplates = false; break;
    case 2: s.height = 0.1f; s.chord = 0.2f; s.endplates = false; break;
    case 3: s.height = 0.24f; s.chord = 0.28f; break;
    case 4: s.height = 0.36f; s.chord = 0.3f; s.angle = 12; break;
    case 5: s.height = 0.22f; s.second = true; break;
    case 6: s.height = 0.3f; s.swan = true; s.chord = 0.3f; break;
    case 7: s.height = 0.2f; s.chord = 0.38f; s.thick = 0.03f; break;
    case 8: s.uprights = 2; s.height = 0.12f; s.lip = 0.18f; s.chord = 0.18f; s.endplates = false; break;
    case 9: s.uprights = 3; s.height = 0.16f; s.chord = 0.24f; break;
    case 10: s.height = 0.26f; s.chord = 0.26f; s.angle = 4; s.blackStands = false; break;
    case 11: s.height = 0.24f; s.split = true; break;
    case 12: s.uprights = 0; s.lip = 0.26f; s.height = 0.07f; s.gurney = true; s.endplates = false; break;
    case 13: s.height = 0.32f; s.second = true; s.chord = 0.3f; s.angle = 14; break;
    case 14: s.height = 0.18f; s.chord = 0.24f; s.blackStands = false; break;
    }
    return s;
}

} // namespace

Json BuildSpoiler(int index) {
    const SpoilerStyle s = StyleOf(index);
    const std::string stands = s.blackStands ? std::string(Mat::Trim) : std::string(Mat::SpoilerPaint);
    const Vec3 across(0, 90, 0); // an outline in the side view, extruded across the car
    Json root = Node("Spoiler " + std::to_string(index));
    if (s.lip > 0) {
        AddChild(root, Part("Lip", Wedge(s.lip, std::min(0.06f, s.height), s.span), {Mat::SpoilerPaint}, {0, 0, 0}, across));
        if (s.gurney)
            AddChild(root, Part("Gurney", BoxShape({s.span, 0.03f, 0.012f}), {Mat::Trim}, {0, std::min(0.06f, s.height) + 0.015f, -s.lip * 0.5f}));
    }
    if (s.uprights == 0) return root;
    const float wingY = s.height;
    // Uprights: from the lid up to the wing (swan necks reach over and hold it from above).
    std::vector<float> xs = s.uprights == 3 ? std::vector<float>{-0.45f, 0.0f, 0.45f} : std::vector<float>{-0.42f, 0.42f};
    for (size_t i = 0; i < xs.size(); ++i) {
        const float x = xs[i] * s.span / 1.45f;
        if (s.swan) {
            AddChild(root, Part("Neck" + std::to_string(i), BevelBoxShape({0.03f, wingY + 0.08f, 0.07f}, 0.01f), {stands},
                                {x, (wingY + 0.08f) * 0.5f, 0.03f}, {-12, 0, 0}));
        } else {
            AddChild(root, Part("Upright" + std::to_string(i), BevelBoxShape({0.03f, wingY, 0.1f}, 0.01f), {stands},
                                {x, wingY * 0.5f, -0.02f}, {-6, 0, 0}));
        }
        AddChild(root, Part("Foot" + std::to_string(i), BevelBoxShape({0.06f, 0.02f, 0.14f}, 0.008f), {stands}, {x, 0.01f, -0.02f}));
    }
    auto wing = [&](const std::string& name, float y, float z, float chord, float span, float x) {
        Json pitch = Node(name, {x, y, z}, {s.angle, 0, 0});
        AddChild(pitch, Part("Element", Airfoil(chord, s.thick, span), {Mat::SpoilerPaint}, {}, across));
        AddChild(root, pitch);
    };
    const float zWing = -0.05f;
    if (s.split) {
        wing("WingL", wingY, zWing, s.chord, s.span * 0.48f, -s.span * 0.26f);
        wing("WingR", wingY, zWing, s.chord, s.span * 0.48f, s.span * 0.26f);
    } else {
        wing("Wing", wingY, zWing, s.chord, s.span, 0);
    }
    if (s.second) wing("Flap", wingY + s.thick * 1.6f, zWing - s.chord * 0.55f, s.chord * 0.45f, s.span, 0);
    if (s.endplates)
        for (float side : {-1.0f, 1.0f})
            AddChild(root, Part(side < 0 ? "EndplateL" : "EndplateR",
                                ExtrusionShape({{-s.chord * 0.7f, -0.06f}, {s.chord * 0.6f, -0.03f}, {s.chord * 0.6f, 0.09f},
                                                {-s.chord * 0.5f, 0.06f}},
                                               0.012f),
                                {stands}, {side * (s.span * 0.5f + 0.006f), wingY, zWing}, across));
    return root;
}

} // namespace carparts
