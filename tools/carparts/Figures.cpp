/*
 * Builds human figures out of bevelled boxes and lathed heads, as node trees. Both figures add
 * mirrored limbs in a loop over side -1 and 1, then a torso and a head; Limb turns a pair of end
 * points into a placed and rotated box. The standing figure's origin is on the ground, the rider's
 * at the hips. Clothes are passed in as a material name, while skin, trousers and shoes use fixed
 * ones.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>

namespace carparts {

namespace {

constexpr float kDeg = 180.0f / 3.14159265f;

// The face is built either way; the helmet, wider than the face at 0.145 against 0.1, takes the
// place of the hair.
Json Head(const std::string& name, const Vec3& at, bool helmet) {
    Json head = Node(name, at);
    AddChild(head, Part("Face", LatheShape({{0, -0.11f}, {0.07f, -0.1f}, {0.1f, -0.03f}, {0.1f, 0.04f}, {0.07f, 0.1f}, {0, 0.12f}}, 12),
                        {"Skin"}));
    if (helmet) {
        AddChild(head, Part("Helmet", LatheShape({{0, -0.13f}, {0.13f, -0.1f}, {0.145f, 0.0f}, {0.12f, 0.11f}, {0, 0.15f}}, 14),
                            {"Helmet"}, {0, 0.01f, 0}));
        AddChild(head, Part("Visor", BevelBoxShape({0.2f, 0.07f, 0.06f}, 0.02f), {"FixedGlass"}, {0, 0.0f, 0.11f}));
    } else {
        AddChild(head, Part("Hair", LatheShape({{0.0f, 0.0f}, {0.105f, 0.02f}, {0.09f, 0.1f}, {0, 0.13f}}, 12), {"Hair"}, {0, 0, -0.01f}));
    }
    return head;
}

} // namespace

Json Limb(const std::string& name, const Vec3& a, const Vec3& b, float thickness, const std::string& material) {
    Vec3 d = b - a;
    // The lower bound avoids dividing by zero when both ends coincide; the result is then a tiny
    // upright box.
    float length = std::max(0.01f, glm::length(d));
    d /= length;
    // Turns the box's y axis onto the limb: about z, then about x.
    float rz = std::asin(std::clamp(-d.x, -1.0f, 1.0f));
    float c = std::cos(rz);
    // Turning y by rz and then rx gives (-sin rz, cos rz cos rx, cos rz sin rx), which is solved
    // here for the limb's direction. A limb along +x gets rz = -90 degrees; its y and z parts
    // vanish, so rx is free and set to 0.
    float rx = c > 1e-4f ? std::atan2(d.z / c, d.y / c) : 0.0f;
    return Part(name, BevelBoxShape({thickness, length, thickness}, thickness * 0.3f), {material}, (a + b) * 0.5f,
                {rx * kDeg, 0, rz * kDeg});
}

Json StandingPerson(const std::string& name, const std::string& clothes) {
    Json p = Node(name);
    for (int side : {-1, 1}) {
        const float x = float(side) * 0.1f;
        AddChild(p, Limb(side < 0 ? "LegL" : "LegR", {x, 0.06f, 0}, {x, 0.9f, 0}, 0.15f, "Trousers"));
        // Half the shoe's 0.07 height puts its sole exactly at y = 0.
        AddChild(p, Part(side < 0 ? "ShoeL" : "ShoeR", BevelBoxShape({0.12f, 0.07f, 0.26f}, 0.025f), {"Shoes"}, {x, 0.035f, 0.04f}));
        AddChild(p, Limb(side < 0 ? "ArmL" : "ArmR", {float(side) * 0.25f, 1.42f, 0}, {float(side) * 0.29f, 0.86f, 0.04f}, 0.1f, clothes));
        AddChild(p, Part(side < 0 ? "HandL" : "HandR", BevelBoxShape({0.08f, 0.1f, 0.08f}, 0.03f), {"Skin"},
                         {float(side) * 0.295f, 0.8f, 0.045f}));
    }
    // Spans 0.89 to 1.51, so it just covers the leg tops at 0.9.
    AddChild(p, Part("Torso", BevelBoxShape({0.42f, 0.62f, 0.24f}, 0.07f), {clothes}, {0, 1.2f, 0}));
    AddChild(p, Part("Collar", BevelBoxShape({0.16f, 0.06f, 0.12f}, 0.02f), {"Shirt"}, {0, 1.5f, 0.07f}));
    AddChild(p, Head("Head", {0, 1.66f, 0}, false));
    return p;
}

Json SittingRider(const std::string& name, const std::string& clothes, float reach, float lean) {
    Json p = Node(name);
    // The shoulders swing on a 0.52 m radius about the hips, with lean in radians: 0.5 puts them
    // at y 0.456, z 0.249. Arms, torso and head all hang on these two values.
    const float shoulderY = 0.52f * std::cos(lean), shoulderZ = 0.52f * std::sin(lean);
    for (int side : {-1, 1}) {
        const float sx = float(side);
        AddChild(p, Limb(side < 0 ? "ThighL" : "ThighR", {sx * 0.11f, 0.02f, -0.02f}, {sx * 0.16f, -0.05f, 0.4f}, 0.15f, "Trousers"));
        AddChild(p, Limb(side < 0 ? "ShinL" : "ShinR", {sx * 0.16f, -0.05f, 0.4f}, {sx * 0.18f, -0.42f, 0.28f}, 0.12f, "Trousers"));
        AddChild(p, Part(side < 0 ? "BootL" : "BootR", BevelBoxShape({0.11f, 0.1f, 0.24f}, 0.03f), {"Shoes"}, {sx * 0.18f, -0.46f, 0.34f}));
        // reach is the hands' z from the hips, not the arm's length, so leaning further forward
        // shortens the arm.
        AddChild(p, Limb(side < 0 ? "ArmL" : "ArmR", {sx * 0.22f, shoulderY - 0.04f, shoulderZ}, {sx * 0.3f, shoulderY - 0.2f, reach}, 0.095f,
                         clothes));
        AddChild(p, Part(side < 0 ? "GloveL" : "GloveR", BevelBoxShape({0.08f, 0.08f, 0.1f}, 0.03f), {"Shoes"},
                         {sx * 0.3f, shoulderY - 0.21f, reach + 0.03f}));
    }
    // Centred halfway to the shoulders and pitched by the same lean, converted to degrees, so it
    // stays in line with them.
    Json torso = Part("Torso", BevelBoxShape({0.4f, 0.56f, 0.24f}, 0.07f), {clothes}, {0, shoulderY * 0.5f + 0.02f, shoulderZ * 0.5f},
                      {lean * kDeg, 0, 0});
    AddChild(p, torso);
    AddChild(p, Head("Head", {0, shoulderY + 0.18f, shoulderZ + 0.06f}, true));
    return p;
}

} // namespace carparts
