// Wheel models: drawn at radius 0.5 and width 0.36 inside a node that brings them to the rig's
// wheel radius; axle along x, the outer face toward -x (a left wheel: the appearance applier turns
// right wheels round).
#include "Cars.h"
#include "Parts.h"

#include <cmath>

namespace carparts {

namespace {

constexpr float kPi = 3.14159265f;

struct WheelStyle {
    int spokes = 5;
    float spokeWidth = 0.06f;
    float dish = 0.05f;   // how far the hub sits in from the rim's face
    float rim = 0.33f;    // the rim's radius (the tyre's inner edge)
    int kind = 0;         // 0 straight, 1 split, 2 double layer, 3 tapered star, 4 turbine, 5 disc, 6 deep dish
    bool chromeLip = false;
};

WheelStyle StyleOf(int index) {
    WheelStyle s;
    const int kind = index % 9, variant = index / 9;
    const float rims[6] = {0.31f, 0.33f, 0.345f, 0.32f, 0.355f, 0.34f};
    s.rim = rims[variant % 6];
    s.dish = 0.02f + 0.015f * float((index * 7) % 5);
    s.chromeLip = (index % 4) == 3;
    switch (kind) {
    case 0: s.kind = 0; s.spokes = 5; s.spokeWidth = 0.075f; break;
    case 1: s.kind = 1; s.spokes = 5; s.spokeWidth = 0.032f; break;
    case 2: s.kind = 2; s.spokes = 8; s.spokeWidth = 0.028f; break;
    case 3: s.kind = 3; s.spokes = 6; s.spokeWidth = 0.1f; break;
    case 4: s.kind = 4; s.spokes = 12; s.spokeWidth = 0.05f; break;
    case 5: s.kind = 5; s.spokes = 6; s.spokeWidth = 0.0f; break;
    case 6: s.kind = 0; s.spokes = 10; s.spokeWidth = 0.03f; break;
    case 7: s.kind = 6; s.spokes = 8; s.spokeWidth = 0.04f; s.chromeLip = true; break;
    case 8: s.kind = 3; s.spokes = 4 + variant % 3; s.spokeWidth = 0.12f; break;
    }
    if (kind != 5) s.spokes += (variant % 3 == 2 && s.spokes < 8) ? 1 : 0;
    return s;
}

// Premium finishes, in order from the first premium wheel.
const char* const kPremiumFinish[] = {"WheelChrome", "WheelGold", "WheelGunmetal", "WheelBronze",
                                      "WheelChrome", "WheelBlackRed", "WheelGold"};

} // namespace

Json BuildWheel(int index) {
    const WheelStyle s = StyleOf(index);
    const bool premium = index >= kFirstPremiumWheel;
    const std::string paint = premium ? kPremiumFinish[index - kFirstPremiumWheel] : Mat::WheelPaint;
    const std::string lip = s.chromeLip ? std::string(Mat::Chrome) : paint;
    const Vec3 axle(0, 0, 90); // a lathe's y axis onto -x: the outer face
    Json w = Node("Model", {}, {}, Vec3(kWheelRadius / 0.5f));
    const float r = s.rim;
    // Tyre: from the inner bead round the tread to the outer bead; lower profiles on big rims.
    AddChild(w, Part("Tyre",
                     LatheShape({{r + 0.005f, -0.15f}, {0.41f, -0.178f}, {0.475f, -0.176f}, {0.5f, -0.135f},
                                 {0.5f, 0.135f}, {0.475f, 0.176f}, {0.41f, 0.178f}, {r + 0.005f, 0.15f}}, 30),
                     {Mat::Rubber}, {}, axle));
    AddChild(w, Part("RimLip", LatheShape({{r + 0.012f, 0.115f}, {r + 0.012f, 0.158f}, {r - 0.012f, 0.168f}, {r - 0.03f, 0.155f}}, 30),
                     {lip}, {}, axle));
    AddChild(w, Part("Barrel", LatheShape({{r - 0.02f, 0.15f}, {r - 0.02f, -0.1f}, {0.0f, -0.1f}}, 24), {Mat::RimShadow}, {}, axle));
    AddChild(w, Part("BrakeDisc", CylinderShape(r * 0.78f, 0.025f, 24), {Mat::BrakeDisc}, {0.03f, 0, 0}, axle));

    const float faceX = -0.15f;            // the rim's face
    const float hubX = faceX + s.dish;     // the hub sits this far in
    const float hubR = 0.075f;
    const float inner = hubR - 0.01f, outer = r - 0.025f;
    const float length = outer - inner, mid = (outer + inner) * 0.5f;
    const float tilt = std::atan2(hubX - faceX, length) * 180.0f / kPi;
    auto spoke = [&](const std::string& name, float angle, const Json& mesh, float twist = 0.0f) {
        // Spin about the axle, then lean the spoke from the hub out to the rim's face.
        Json arm = Node(name, {}, {angle, 0, 0});
        AddChild(arm, Part("Spoke", mesh, {paint}, {(faceX + hubX) * 0.5f, mid, 0}, {0, twist, tilt}));
        AddChild(w, arm);
    };
    const float step = 360.0f / float(std::max(1, s.spokes));
    switch (s.kind) {
    case 0:
        for (int i = 0; i < s.spokes; ++i)
            spoke("Arm" + std::to_string(i), float(i) * step, BevelBoxShape({0.035f, length, s.spokeWidth}, 0.01f));
        break;
    case 1:
        for (int i = 0; i < s.spokes; ++i)
            for (float off : {-6.5f, 6.5f})
                spoke("Arm" + std::to_string(i), float(i) * step + off, BevelBoxShape({0.03f, length, s.spokeWidth}, 0.008f));
        break;
    case 2:
        for (int i = 0; i < s.spokes; ++i) {
            spoke("Arm" + std::to_string(i), float(i) * step + 9, BevelBoxShape({0.025f, length, s.spokeWidth}, 0.007f));
            spoke("Cross" + std::to_string(i), float(i) * step - 9, BevelBoxShape({0.025f, length, s.spokeWidth}, 0.007f));
        }
        break;
    case 3: {
        // Tapered spokes: wide at the hub, narrow at the rim.
        const float hw = s.spokeWidth * 0.5f;
        Json mesh = ExtrusionShape({{-hw, -length * 0.5f}, {hw, -length * 0.5f}, {hw * 0.35f, length * 0.5f}, {-hw * 0.35f, length * 0.5f}}, 0.035f);
        for (int i = 0; i < s.spokes; ++i) {
            Json arm = Node("Arm" + std::to_string(i), {}, {float(i) * step, 0, 0});
            Json lean = Node("Lean", {(faceX + hubX) * 0.5f, mid, 0}, {0, 0, tilt});
            AddChild(lean, Part("Spoke", mesh, {paint}, {}, {0, 90, 0}));
            AddChild(arm, lean);
            AddChild(w, arm);
        }
        break;
    }
    case 4:
        for (int i = 0; i < s.spokes; ++i)
            spoke("Blade" + std::to_string(i), float(i) * step, BevelBoxShape({0.02f, length, s.spokeWidth}, 0.006f), 35.0f);
        break;
    case 5: {
        // A solid dished face with round vents.
        AddChild(w, Part("Disc", LatheShape({{hubR, hubX}, {r - 0.02f, faceX + 0.005f}}, 30), {paint}, {}, {0, 0, -90}));
        for (int i = 0; i < s.spokes; ++i) {
            float a = (float(i) + 0.5f) * step * kPi / 180.0f, rr = (r + hubR) * 0.5f;
            float x = faceX + (hubX - faceX) * 0.5f - 0.004f;
            AddChild(w, Part("Vent" + std::to_string(i), CylinderShape(0.045f, 0.01f, 12), {Mat::RimShadow},
                             {x, rr * std::cos(a), rr * std::sin(a)}, {0, 0, 90}));
        }
        break;
    }
    case 6:
        // Deep dish: a wide polished lip, short spokes, bolts round the rim.
        AddChild(w, Part("Dish", LatheShape({{r * 0.62f, faceX + 0.06f}, {r - 0.03f, faceX + 0.01f}}, 30), {Mat::Chrome}, {}, {0, 0, -90}));
        for (int i = 0; i < s.spokes; ++i)
            spoke("Arm" + std::to_string(i), float(i) * step, BevelBoxShape({0.03f, length * 0.7f, s.spokeWidth}, 0.008f));
        for (int i = 0; i < 16; ++i) {
            float a = float(i) * 2 * kPi / 16, rr = r - 0.035f;
            AddChild(w, Part("Bolt" + std::to_string(i), CylinderShape(0.007f, 0.012f, 6), {Mat::Chrome},
                             {faceX + 0.004f, rr * std::cos(a), rr * std::sin(a)}, {0, 0, 90}));
        }
        break;
    }
    // Hub, centre cap and nuts.
    AddChild(w, Part("Hub", CylinderShape(hubR, 0.04f, 18), {paint}, {hubX + 0.01f, 0, 0}, axle));
    AddChild(w, Part("Cap", CylinderShape(hubR * 0.55f, 0.02f, 14), {index % 2 ? std::string(Mat::Chrome) : std::string(Mat::Trim)},
                     {hubX - 0.012f, 0, 0}, axle));
    for (int i = 0; i < 5; ++i) {
        float a = float(i) * 2 * kPi / 5;
        AddChild(w, Part("Nut" + std::to_string(i), CylinderShape(0.009f, 0.018f, 6), {Mat::Chrome},
                         {hubX - 0.006f, hubR * 0.72f * std::cos(a), hubR * 0.72f * std::sin(a)}, axle));
    }
    Json root = Node("Wheel " + std::to_string(index));
    AddChild(root, w);
    return root;
}

} // namespace carparts
