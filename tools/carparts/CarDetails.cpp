// The parts of a car around its body: lights, grille, mirrors, exhausts and flames, the places
// of the plate, spoiler and wheels, and the CarInfo that tells the game about them.
#include "CarBody.h"
#include "Figures.h"
#include "Materials.h"

#include <algorithm>
#include <cmath>

namespace carparts {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A flat outline facing +z (front) or -z (rear) at depth d, as an extrusion.
Json Plate(const std::vector<Vec2>& outline, float depth) { return ExtrusionShape(outline, depth); }

// Corners run counter-clockwise when x0 < x1 and y0 < y1, the same direction as in Dumbbell().
std::vector<Vec2> Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Two lamp blocks joined by a thin strip, as one outline (the tail-light mesh is one renderer).
std::vector<Vec2> Dumbbell(float outer, float inner, float y0, float y1, float strip) {
    // The strip sits halfway up the blocks. For the split lamp, with blocks from 0.06 below to
    // 0.045 above tailY, it is centred 0.0075 below tailY. It must be thinner than the blocks, and
    // inner must be positive, or the outline crosses itself.
    float mid = (y0 + y1) * 0.5f, h = strip * 0.5f;
    return {{-outer, y0}, {-inner, y0}, {-inner, mid - h}, {inner, mid - h}, {inner, y0}, {outer, y0},
            {outer, y1},  {inner, y1},  {inner, mid + h}, {-inner, mid + h}, {-inner, y1}, {-outer, y1}};
}

// A cone of flame along -z from the node, of the given length and base radius.
Json FlameCone(const std::string& name, const std::string& material, float length, float radius, const Vec3& at) {
    // The profile starts at 60% of the radius, swells to full width at 15% of the length and ends
    // in a point. The turn of -90 degrees lays the lathe's upright axis along -z.
    return Part(name, LatheShape({{radius * 0.6f, 0}, {radius, length * 0.15f}, {radius * 0.55f, length * 0.6f}, {0, length}}, 10),
                {material}, at, {-90, 0, 0});
}

// Fills the record by which the game finds and places a car's parts. Positions come from the same
// CarBody queries that shaped the loft, so wheels sit in their arches. The node names written here
// must match those that AddCarDetails() creates.
Json CarInfoJson(const CarSpec& car, const CarBody& body, const Vec3& colliderScale) {
    const BodyPlan& b = body.Plan();
    const float scale = b.wheelRadius / kWheelRadius;
    // The wheel points lie above the real wheel centres by the suspension's rest length, scaled
    // with the wheel.
    const float halfTrack = body.HalfTrack(), wheelY = b.wheelRadius + kSuspensionRest * scale;
    const float front = body.Z(body.FrontAxle()), rear = body.Z(body.RearAxle());
    Json info;
    info["BodyPos"] = Numbers(Vec3(0.0f));
    info["BodyScale"] = Numbers(Vec3(1.0f));
    info["SpoilerPosition"] = "SpoilerPosition";
    info["PlatePosition"] = "PlatePosition";
    info["FlameParent"] = "FlameParent";
    // A path through the node tree: ExhaustFlame and NitroFlame are children of FlameParent, so
    // renaming any of the three means changing these strings as well.
    info["ExhaustFlame"] = "FlameParent/ExhaustFlame";
    info["NitroFlame"] = "FlameParent/NitroFlame";
    // On a hatch's roof a wing stands lower.
    const bool onRoof = b.cabBack <= 0 && b.length - b.deck < 0.35f;
    // The 0.35 m limit must agree with the one that picks the spoiler's place at the end of
    // AddCarDetails(), or a full-height wing would land on a roof. A body 3.9 long with its deck
    // at 3.65 leaves 0.25 and counts as a hatch.
    info["SpoilerScale"] = Numbers(Vec3(b.width / 1.8f, onRoof ? 0.5f : 1.0f, 1.0f));
    info["FRWheelPosition"] = Numbers(Vec3(halfTrack, wheelY, front));
    info["FLWheelPosition"] = Numbers(Vec3(-halfTrack, wheelY, front));
    info["RRWheelPosition"] = Numbers(Vec3(halfTrack, wheelY, rear));
    info["RLWheelPosition"] = Numbers(Vec3(-halfTrack, wheelY, rear));
    // The tyre width stretches x alone. HalfTrack() uses the same tyreWidth to move the wheel
    // inwards, so the outer face stays just inside the body side.
    info["WheelScale"] = Numbers(Vec3(scale * b.tyreWidth, scale, scale));
    info["NeonPosition"] = Numbers(Vec3(0.0f, 0.02f, 0.0f));
    // Reaches 0.6 m beyond the axles at both ends, if the glow is centred between them.
    info["NeonScale"] = Numbers(Vec3(b.width * 0.95f, 1.0f, (body.RearAxle() - body.FrontAxle()) + 1.2f));
    info["isSpecialCar"] = car.special;
    info["CarLightMesh"] = "TailLights";
    info["LightNormal"] = Mat::LightNormal;
    info["LightBrake"] = Mat::LightBrake;
    info["isMotorcycle"] = false;
    info["CarColliderScale"] = Numbers(colliderScale);
    info["CarCameraDistance"] = Round(car.cameraDistance);
    info["CarCameraHeight"] = Round(car.cameraHeight);
    return info;
}

// Roof rails, scoops, intakes, light bars and the rest of what sets some cars apart.
void AddExtras(Json& root, const CarBody& body) {
    const BodyPlan& b = body.Plan();
    const float len = b.length;
    const float roofEnd = b.cabBack > 0 ? b.cabBack : b.roofRear;
    const float roofMid = (b.roofFront + roofEnd) * 0.5f;
    const float roofTop = body.Top(roofMid);
    // Repeats Ring()'s roof edge: shoulder 0.035, then 0.06 and the tumblehome, then 0.05. A
    // change to the cabin points there has to be copied here, or rails and light bars no longer
    // line up with the roof.
    const float roofHalf = body.HalfWidth(roofMid) - 0.035f - 0.06f - b.tumblehome - 0.05f;
    const std::string accent = b.accentColour.empty() ? std::string(Mat::Trim) : b.accentColour;
    for (Extra e : b.extras) {
        switch (e) {
        case Extra::HoodScoop: {
            // The scoop is sunk 1 cm into the hood, so no gap shows where the surface curves. Its
            // mouth goes 0.25 forward, half of the 0.5 depth, which is the front end.
            const float s = b.cowl * 0.55f, y = body.Top(s);
            AddChild(root, Part("HoodScoop", ExtrusionShape({{-0.25f, 0}, {0.25f, 0}, {0.2f, 0.07f}, {-0.2f, 0.07f}}, 0.5f),
                                {b.body}, {0, y - 0.01f, body.Z(s)}));
            AddChild(root, Part("HoodScoopMouth", BoxShape({0.36f, 0.045f, 0.02f}), {Mat::Grille}, {0, y + 0.032f, body.Z(s) + 0.25f}));
            break;
        }
        case Extra::SideIntakes: {
            // Placed from the rear arch forwards. After the quarter turn the outline's +x points
            // to the tail, so its 0.26 end stops 6 cm short of the arch opening.
            const float s = body.RearAxle() - body.ArchRadius() - 0.32f;
            const float x = body.HalfWidth(s) + 0.02f, y = b.rideHeight + 0.32f;
            for (int side : {-1, 1})
                AddChild(root, Part(side < 0 ? "IntakeL" : "IntakeR",
                                    ExtrusionShape({{-0.28f, -0.1f}, {0.22f, -0.12f}, {0.26f, 0.12f}, {-0.1f, 0.08f}}, 0.05f),
                                    {Mat::Grille}, {float(side) * x, y, body.Z(s)}, {0, 90, 0}));
            break;
        }
        case Extra::RoofRails:
            for (int side : {-1, 1}) {
                const float x = float(side) * roofHalf;
                const float from = b.roofFront + 0.15f, to = roofEnd - 0.1f;
                // The roof curves down towards its sides, so the centre-line height would leave
                // the rails floating. Feet reach from 1 cm below this edge to 5 cm above it and so
                // run into the rail, which begins at 3.25 cm.
                const float edge = roofTop - b.roofCrown * 0.8f; // the roof's height out at the rails
                AddChild(root, Part(side < 0 ? "RailL" : "RailR", BevelBoxShape({0.035f, 0.035f, to - from}, 0.01f), {Mat::Trim},
                                    {x, edge + 0.05f, body.Z((from + to) * 0.5f)}));
                for (float s : {from + 0.05f, to - 0.05f})
                    AddChild(root, Part("RailFoot", BevelBoxShape({0.04f, 0.06f, 0.08f}, 0.01f), {Mat::Trim},
                                        {x, edge + 0.02f, body.Z(s)}));
            }
            break;
        case Extra::RoofLip:
            // The extrusion's depth becomes the lip's width across the car after the quarter turn,
            // and the outline's x runs from the roof's rear edge backwards.
            AddChild(root, Part("RoofLip", ExtrusionShape({{0, 0}, {0.18f, -0.02f}, {0.2f, 0.02f}, {0.0f, 0.02f}}, roofHalf * 2 + 0.1f),
                                {b.body}, {0, body.Top(b.roofRear) - 0.01f, body.Z(b.roofRear)}, {0, 90, 0}));
            break;
        case Extra::Louvres:
            for (int i = 0; i < 5; ++i) {
                const float s = b.roofRear + 0.2f + float(i) * 0.12f;
                // This break leaves the loop, not the switch. With the roof ending at 3.0 and the
                // deck at 3.5, slats land at 3.2, 3.32 and 3.44, and the fourth at 3.56 is past
                // the glass.
                if (s > b.deck) break;
                AddChild(root, Part("Louvre" + std::to_string(i), BevelBoxShape({roofHalf * 1.6f, 0.02f, 0.06f}, 0.006f), {Mat::Grille},
                                    {0, body.Top(s) + 0.005f, body.Z(s)}, {-12, 0, 0}));
            }
            break;
        case Extra::Diffuser:
            // Five fins 16 cm apart, from -0.32 to 0.32 across; adding 2 keeps the numbers in
            // their names from going negative.
            for (int i = -2; i <= 2; ++i)
                AddChild(root, Part("DiffuserFin" + std::to_string(i + 2), BoxShape({0.012f, 0.1f, 0.3f}), {Mat::Grille},
                                    {float(i) * 0.16f, body.Bottom(len) + 0.05f, body.Z(len) + 0.1f}));
            break;
        case Extra::Splitter:
            // Width and height are taken 5 cm behind the nose tip, while the blade itself is
            // placed from the tip and sticks out 6 cm ahead of it.
            AddChild(root, Part("Splitter", BevelBoxShape({body.HalfWidth(0.05f) * 2, 0.025f, 0.16f}, 0.008f), {Mat::Trim},
                                {0, body.Bottom(0.05f) - 0.01f, body.Z(0) - 0.02f}));
            break;
        case Extra::TaxiSign:
            AddChild(root, Part("TaxiSign", BevelBoxShape({0.5f, 0.14f, 0.16f}, 0.03f), {"TaxiSign"}, {0, roofTop + 0.08f, body.Z(roofMid)}));
            AddChild(root, Part("TaxiSignBase", BoxShape({0.4f, 0.02f, 0.12f}), {Mat::Trim}, {0, roofTop + 0.01f, body.Z(roofMid)}));
            break;
        case Extra::LightBar: {
            const float s = b.roofFront + 0.25f;
            // The accent colour decides between the two bars. PoliceWhite gives a red block on the
            // left and a blue one on the right; anything else gives four forward-facing lamps.
            const bool police = b.accentColour == "PoliceWhite";
            AddChild(root, Part("LightBarBase", BevelBoxShape({roofHalf * 1.5f, 0.05f, 0.2f}, 0.015f), {Mat::Trim},
                                {0, body.Top(s) + 0.03f, body.Z(s)}));
            if (police) {
                for (int side : {-1, 1})
                    AddChild(root, Part(side < 0 ? "LightBarRed" : "LightBarBlue", BevelBoxShape({roofHalf * 0.7f, 0.07f, 0.16f}, 0.02f),
                                        {side < 0 ? "PoliceRed" : "PoliceBlue"}, {float(side) * roofHalf * 0.38f, body.Top(s) + 0.08f, body.Z(s)}));
            } else {
                // Offsets of 1.5 and 0.5 on both sides put the lamps at 0.54 and 0.18 of roofHalf,
                // inside the base, which ends at 0.75.
                for (int i = 0; i < 4; ++i)
                    AddChild(root, Part("LightBarLamp" + std::to_string(i), CylinderShape(0.05f, 0.05f, 12), {Mat::HeadLight},
                                        {(float(i) - 1.5f) * roofHalf * 0.36f, body.Top(s) + 0.09f, body.Z(s) + 0.08f}, {90, 0, 0}));
            }
            break;
        }
        case Extra::PoliceBadge:
            for (int side : {-1, 1}) {
                const float s = b.roofFront + 0.45f;
                std::vector<Vec2> star;
                // Ten corners 36 degrees apart switch between the outer radius 0.12 and the inner
                // 0.05, which makes a five-pointed star. k = 0 gives x = 0 and the full radius
                // upwards, so one tip points up.
                for (int k = 0; k < 10; ++k) {
                    float a = float(k) * 3.14159265f / 5.0f, r = k % 2 ? 0.05f : 0.12f;
                    star.push_back({r * std::sin(a), r * std::cos(a)});
                }
                // The side bulges 2.2 cm beyond HalfWidth() in Ring(). At 2.8 cm, a badge 1 cm
                // thick has its inner face at 2.3 cm and is not swallowed by the paint.
                AddChild(root, Part(side < 0 ? "BadgeL" : "BadgeR", ExtrusionShape(star, 0.01f), {"PoliceGold"},
                                    {float(side) * (body.HalfWidth(s) + 0.028f), (b.rideHeight + body.Belt(s)) * 0.5f + 0.05f, body.Z(s)},
                                    {0, 90, 0}));
            }
            break;
        case Extra::BullBar: {
            // The height is chosen so that y + h comes out 5 cm below the body's top at the nose,
            // where the upper bar goes.
            const float z = body.Z(0) + 0.12f, y = body.Bottom(0) + 0.1f, h = body.Top(0) - body.Bottom(0) - 0.15f;
            for (int side : {-1, 1})
                AddChild(root, Part("BullBarPost", BevelBoxShape({0.05f, h, 0.05f}, 0.015f), {Mat::Chrome},
                                    {float(side) * 0.35f, y + h * 0.5f, z}));
            AddChild(root, Part("BullBarTop", BevelBoxShape({0.8f, 0.05f, 0.05f}, 0.015f), {Mat::Chrome}, {0, y + h, z}));
            AddChild(root, Part("BullBarLow", BevelBoxShape({body.HalfWidth(0) * 2, 0.06f, 0.06f}, 0.015f), {Mat::Chrome}, {0, y, z}));
            break;
        }
        case Extra::RallyLights:
            for (int i = 0; i < 4; ++i) {
                // The lamps stand at 0.11 and 0.33 to either side. The case is 1 cm larger in
                // radius and set back, so the lens stands 2 cm proud of it.
                const float x = (float(i) - 1.5f) * 0.22f, y = body.Top(0.1f) - 0.12f, z = body.Z(0) + 0.05f;
                AddChild(root, Part("RallyLamp" + std::to_string(i), CylinderShape(0.075f, 0.06f, 14), {Mat::HeadLight}, {x, y, z}, {90, 0, 0}));
                AddChild(root, Part("RallyLampCase" + std::to_string(i), CylinderShape(0.085f, 0.05f, 14), {Mat::Trim},
                                    {x, y, z - 0.015f}, {90, 0, 0}));
            }
            break;
        case Extra::Fin: {
            // Starts 5 cm ahead of the roof's rear edge and runs 0.4 past the deck line, but stops
            // 10 cm before the tail. With roofRear 3.0, deck 3.7 and length 4.3 it goes from 2.95
            // to 4.1.
            const float from = b.roofRear - 0.05f, to = std::min(len - 0.1f, b.deck + 0.4f);
            const float y0 = body.Top(from), y1 = body.Top(to);
            // The outline already holds heights above the ground, so the part's own y is 0. Adding
            // the surface height again would lift the fin off the car.
            AddChild(root, Part("Fin", ExtrusionShape({{0, y0 - 0.02f}, {to - from, y1 - 0.02f}, {to - from, y1 + 0.18f}, {0.1f, y0 + 0.02f}}, 0.02f),
                                {b.body}, {0, 0, body.Z(from)}, {0, 90, 0}));
            break;
        }
        case Extra::LightStrips:
            for (int side : {-1, 1}) {
                // Half a metre is left free at both axles so that the strips end before the wheel
                // arches.
                const float from = body.FrontAxle() + 0.5f, to = body.RearAxle() - 0.5f, s = (from + to) * 0.5f;
                AddChild(root, Part(side < 0 ? "StripL" : "StripR", BoxShape({0.01f, 0.02f, to - from}), {"GlowCyan"},
                                    {float(side) * (body.HalfWidth(s) + 0.03f), b.rideHeight + 0.12f, body.Z(s)}));
            }
            AddChild(root, Part("StripFront", BoxShape({body.HalfWidth(0) * 1.6f, 0.02f, 0.01f}), {"GlowCyan"},
                                {0, body.Top(0) - 0.05f, body.Z(0) + 0.01f}));
            break;
        case Extra::RoofScoop:
            AddChild(root, Part("RoofScoop", ExtrusionShape({{-0.2f, 0}, {0.2f, 0}, {0.16f, 0.06f}, {-0.16f, 0.06f}}, 0.4f), {b.body},
                                {0, roofTop - 0.01f, body.Z(b.roofFront + 0.2f)}));
            AddChild(root, Part("RoofScoopMouth", BoxShape({0.28f, 0.035f, 0.02f}), {Mat::Grille},
                                {0, roofTop + 0.028f, body.Z(b.roofFront + 0.2f) + 0.2f}));
            break;
        case Extra::MudFlaps:
            // The flaps hang 3 cm behind each arch, in line with the wheel centres. Their middle
            // is at ride height, so the lower 11 cm show beneath the body.
            for (float axle : {body.FrontAxle(), body.RearAxle()})
                for (int side : {-1, 1})
                    AddChild(root, Part("MudFlap", BoxShape({0.22f, 0.22f, 0.01f}), {accent},
                                        {float(side) * (body.HalfTrack()), b.rideHeight, body.Z(axle + body.ArchRadius() + 0.03f)}));
            break;
        }
    }
}

// Works from nose to tail and then along the sides, asking the body for its surface at every spot
// instead of keeping dimensions of its own. The lamp switch also decides how wide the grille may
// be, so the lamps must come first. PlatePosition, FlameParent, TailLights and SpoilerPosition are
// the nodes that CarInfoJson() names.
void AddCarDetails(Json& root, const CarBody& body) {
    const BodyPlan& b = body.Plan();
    const float len = b.length;
    const float zF = body.Z(0), zR = body.Z(len);

    // Front: lamps at the corners of the front face, a grille and an intake between them.
    const float faceHalf = body.HalfWidth(0) - 0.05f;
    const float faceTop = body.Top(0), faceBottom = body.Bottom(0);
    // A lampHeight of 0 or less means no height was given, and the lamps go 9 cm below the top of
    // the face.
    const float lampY = b.lampHeight > 0 ? b.lampHeight : faceTop - 0.09f;
    const float lampZ = zF + 0.004f;
    // Inner end of the lamps, measured from the centre line. The lamp types below adjust it, and
    // the grille later fills the space between.
    float lampInner = faceHalf * 0.45f;
    for (int side : {-1, 1}) {
        const std::string suffix = side < 0 ? "L" : "R";
        const float sx = float(side);
        Vec3 lamp(0.0f); // where the beam shines from
        switch (b.lamp) {
        case Lamp::Wide:
        case Lamp::Slim: {
            const bool slim = b.lamp == Lamp::Slim;
            if (slim) lampInner = faceHalf * 0.3f;
            // The lamp fills the face from lampInner outwards. With faceHalf 0.8 the wide type
            // starts at 0.36 and is 0.44 wide, centred at 0.58; the slim one starts at 0.24, is
            // 0.56 wide and centred at 0.52.
            const float w = faceHalf - lampInner, h = slim ? 0.055f : 0.1f, y = slim ? lampY + 0.02f : lampY;
            const float x = sx * (lampInner + w * 0.5f);
            AddChild(root, Part("HeadLightHousing" + suffix, BevelBoxShape({w + 0.03f, h + 0.03f, 0.04f}, 0.012f), {Mat::Trim},
                                {x, y, lampZ}));
            // The main light takes the outer part of the housing, from -0.14 to 0.48 of its width,
            // which leaves room for the round inner one at -0.32.
            AddChild(root, Part("HeadLight" + suffix, BevelBoxShape({w * 0.62f, h * 0.8f, 0.05f}, 0.012f), {Mat::HeadLight},
                                {x + sx * w * 0.17f, y, lampZ + 0.008f}));
            AddChild(root, Part("HeadLightInner" + suffix, CylinderShape(h * 0.38f, 0.05f, 14), {Mat::Chrome},
                                {x - sx * w * 0.32f, y, lampZ + 0.005f}, {90, 0, 0}));
            lamp = {x, y, lampZ};
            break;
        }
        case Lamp::Hood: {
            // Slits lying on the slope behind a low nose.
            const float s = 0.2f, slope = (body.Top(s + 0.1f) - body.Top(s - 0.1f)) / 0.2f;
            // The slope is measured 10 cm to either side of the lamp, so a rise of 0.04 over 0.2 m
            // gives 0.2 and a tilt of about 11.3 degrees. The slit then lies flush with the hood
            // instead of cutting into it.
            const float angle = std::atan(slope) * 180.0f / 3.14159265f;
            const float half = body.HalfWidth(s) - 0.035f;
            const float w = half * 0.42f, x = sx * (half - w * 0.5f - 0.05f);
            // About a third of the way from the shoulder line to the centre-line top, an estimate
            // of the hood's surface out at the side.
            const float y = body.Belt(s) + (body.Top(s) - body.Belt(s)) * 0.35f;
            AddChild(root, Part("HeadLightHousing" + suffix, BevelBoxShape({w + 0.03f, 0.03f, 0.2f}, 0.01f), {Mat::Trim},
                                {x, y, body.Z(s)}, {angle, sx * 6.0f, 0}));
            AddChild(root, Part("HeadLight" + suffix, BevelBoxShape({w, 0.035f, 0.16f}, 0.01f), {Mat::HeadLight},
                                {x, y + 0.004f, body.Z(s) + 0.01f}, {angle, sx * 6.0f, 0}));
            lampInner = faceHalf * 0.5f;
            lamp = {x, y, body.Z(s) + 0.08f};
            break;
        }
        case Lamp::Round:
        case Lamp::Twin: {
            const int n = b.lamp == Lamp::Twin ? 2 : 1;
            const float r = n == 2 ? 0.065f : 0.085f;
            for (int i = 0; i < n; ++i) {
                // Counts from the outer corner inwards. With faceHalf 0.8 and radius 0.065 the
                // twin lamps sit at 0.705 and 0.545, and lampInner becomes 0.44, just inside the
                // second lamp's edge at 0.48.
                float x = faceHalf - r - 0.03f - float(i) * (2 * r + 0.03f);
                AddChild(root, Part("HeadLight" + suffix + std::to_string(i), CylinderShape(r, 0.05f, 16), {Mat::HeadLight},
                                    {sx * x, lampY - 0.01f, lampZ}, {90, 0, 0}));
                AddChild(root, Part("HeadLightRim" + suffix + std::to_string(i), CylinderShape(r + 0.015f, 0.04f, 16),
                                    {Mat::Chrome}, {sx * x, lampY - 0.01f, lampZ - 0.008f}, {90, 0, 0}));
            }
            lampInner = faceHalf - 2.0f * n * r - 0.1f;
            lamp = {sx * (faceHalf - r - 0.03f), lampY - 0.01f, lampZ};
            break;
        }
        }
        // One beam per side, even with twin lamps, where it starts at the outer one.
        AddChild(root, HeadlightBeam("HeadlightBeam" + suffix, lamp));
        // Indicator below the lamp's outer end.
        AddChild(root, Part("Indicator" + suffix, BevelBoxShape({0.09f, 0.035f, 0.04f}, 0.01f), {Mat::Indicator},
                            {sx * (faceHalf - 0.07f), lampY - 0.1f, lampZ}));
    }
    // Tall fronts get a tall grille with a chrome surround and a bumper bar.
    const float faceHeight = faceTop - faceBottom;
    const bool tall = faceHeight > 0.5f;
    const float grilleTop = lampY + (tall ? 0.05f : 0.03f);
    // A low front 0.45 high with its bottom at 0.25 has lamps at 0.61; its grille then runs from
    // 0.49 to 0.64. The first term keeps at least 16 cm above the underside free for the intake.
    const float grilleBottom = tall ? faceBottom + faceHeight * 0.3f : std::max(faceBottom + 0.16f, lampY - 0.12f);
    // At least 12 cm to either side, even when the lamps reach far inwards.
    const float grilleHalf = std::max(0.12f, lampInner - 0.04f);
    // An opening of 4 cm or less is left out, and so is the grille of noses with lamps on the
    // hood.
    if (grilleTop - grilleBottom > 0.04f && b.lamp != Lamp::Hood) {
        const float h = grilleTop - grilleBottom, y = (grilleTop + grilleBottom) * 0.5f;
        AddChild(root, Part("GrilleSurround", BevelBoxShape({grilleHalf * 2 + 0.04f, h + 0.04f, 0.03f}, 0.012f),
                            {tall ? Mat::Chrome : Mat::Trim}, {0, y, zF + 0.001f}));
        AddChild(root, Part("Grille", BevelBoxShape({grilleHalf * 2, h, 0.04f}, 0.01f), {Mat::Grille}, {0, y, zF + 0.004f}));
        // The number of gaps, not bars: a height of 0.15 gives 3 gaps and so 2 bars, at a third
        // and two thirds. With fewer than 2 gaps the loop adds nothing and the division is not
        // reached.
        const int bars = int(h / 0.045f);
        for (int i = 1; i < bars; ++i)
            AddChild(root, Part("GrilleBar" + std::to_string(i), BoxShape({grilleHalf * 2 - 0.02f, 0.008f, 0.01f}),
                                {tall ? Mat::Chrome : Mat::Trim}, {0, grilleBottom + h * float(i) / float(bars), zF + 0.024f}));
    }
    if (tall)
        AddChild(root, Part("Bumper", BevelBoxShape({faceHalf * 2 + 0.06f, 0.12f, 0.1f}, 0.03f), {Mat::Trim},
                            {0, faceBottom + 0.1f, zF + 0.01f}));
    else
        AddChild(root, Part("Intake", BevelBoxShape({faceHalf * 1.3f, 0.07f, 0.04f}, 0.01f), {Mat::Grille},
                            {0, faceBottom + 0.08f, zF + 0.002f}));

    // Rear: the tail-light mesh (one renderer: braking swaps its material), plate, exhausts, flames.
    const float tailTop = body.Top(len), tailBottom = body.Bottom(len);
    const float tailHalf = body.HalfWidth(len) - 0.05f;
    const float tailY = tailTop - 0.1f;
    std::vector<Vec2> tail;
    // Each lamp type becomes one closed outline in the body's own coordinates. Heights are
    // absolute, so the part further down is placed at y = 0.
    switch (b.tail) {
    case TailLamp::Bar: tail = Rect(-tailHalf, tailY - 0.035f, tailHalf, tailY + 0.035f); break;
    case TailLamp::Split: tail = Dumbbell(tailHalf, tailHalf - 0.3f, tailY - 0.06f, tailY + 0.045f, 0.018f); break;
    case TailLamp::Round: tail = Dumbbell(tailHalf, tailHalf - 0.22f, tailY - 0.07f, tailY + 0.05f, 0.02f); break;
    case TailLamp::Tall:
        tail = Dumbbell(tailHalf, tailHalf - 0.1f, tailY - 0.3f, tailY + 0.04f, 0.02f);
        break;
    }
    // The housing is sized from the outline itself, so a new lamp shape needs no second set of
    // numbers. The scan starts from the first corner and so needs an outline with at least one
    // point; every case above gives one.
    float tailLow = tail[0].y, tailHigh = tail[0].y;
    for (const Vec2& p : tail) {
        tailLow = std::min(tailLow, p.y);
        tailHigh = std::max(tailHigh, p.y);
    }
    AddChild(root, Part("TailLightHousing", BevelBoxShape({tailHalf * 2 + 0.03f, tailHigh - tailLow + 0.035f, 0.02f}, 0.008f),
                        {Mat::Trim}, {0, (tailLow + tailHigh) * 0.5f, zR - 0.004f}));
    // One part for both sides, because CarInfo names a single light mesh whose material is
    // swapped.
    AddChild(root, Part("TailLights", Plate(tail, 0.03f), {Mat::LightNormal}, {0, 0, zR - 0.012f}));
    // The ring's centre is that of the lamp block: half of its 0.22 width in from tailHalf, and 1
    // cm below tailY, midway between -0.07 and +0.05.
    if (b.tail == TailLamp::Round)
        for (int side : {-1, 1})
            AddChild(root, Part(side < 0 ? "TailRingL" : "TailRingR", CylinderShape(0.055f, 0.035f, 14), {Mat::Chrome},
                                {float(side) * (tailHalf - 0.11f), tailY - 0.01f, zR - 0.012f}, {90, 0, 0}));

    // Normally 22 cm below the lamps' line, but at least 20 cm above the tail's underside, so that
    // on a low tail the plate stays clear of the diffuser.
    const float plateY = std::max(tailBottom + 0.2f, tailY - 0.22f);
    // This z is exactly the outer face of the recess: its middle is at -0.002 and it is 2 cm
    // thick.
    AddChild(root, Node("PlatePosition", {0, plateY, zR - 0.012f}));
    AddChild(root, Part("PlateRecess", BevelBoxShape({0.58f, 0.16f, 0.02f}, 0.006f), {Mat::Trim}, {0, plateY, zR - 0.002f}));
    AddChild(root, Part("Diffuser", BevelBoxShape({tailHalf * 1.5f, 0.08f, 0.04f}, 0.01f), {Mat::Grille},
                        {0, tailBottom + 0.06f, zR - 0.002f}));

    const float pipeY = tailBottom + 0.06f;
    // Empty for a car with no exhausts, which then gets neither pipes nor flames, though the flame
    // nodes still exist for the paths in CarInfo. A count above 2 is drawn as two pipes.
    std::vector<float> pipes;
    if (b.exhausts == 1) pipes = {tailHalf * 0.6f};
    if (b.exhausts >= 2) pipes = {-tailHalf * 0.6f, tailHalf * 0.6f};
    for (size_t i = 0; i < pipes.size(); ++i)
        AddChild(root, Part("Exhaust" + std::to_string(i), CylinderShape(0.04f, 0.16f, 12), {Mat::Chrome},
                            {pipes[i], pipeY, zR + 0.03f}, {90, 0, 0}));
    // The pipes are 0.16 long around zR + 0.03, so they end at zR - 0.05, where the flames start.
    // Having the parent at pipe height means the cones need an x offset and nothing else.
    Json flames = Node("FlameParent", {0, pipeY, zR - 0.05f});
    Json exhaust = Node("ExhaustFlame");
    Json nitro = Node("NitroFlame");
    // Both groups start hidden, so a newly built car shows no fire until something activates them.
    exhaust["active"] = false;
    nitro["active"] = false;
    for (size_t i = 0; i < pipes.size(); ++i) {
        AddChild(exhaust, FlameCone("Flame" + std::to_string(i), Mat::Flame, 0.45f, 0.05f, {pipes[i], 0, 0}));
        AddChild(nitro, FlameCone("Flame" + std::to_string(i), Mat::NitroFlame, 0.8f, 0.065f, {pipes[i], 0, 0}));
    }
    AddChild(flames, exhaust);
    AddChild(flames, nitro);
    AddChild(root, flames);

    // Mirrors at the front of the side windows, on the door beside the glass.
    if (b.cowl < b.roofFront) {
        // At most 20 cm behind the cowl, and less on a short windshield: from 1.4 to 1.9 the 30%
        // share is 0.15, which gives 1.55.
        const float s = b.cowl + std::min(0.2f, (b.roofFront - b.cowl) * 0.3f);
        const float shoulder = body.HalfWidth(s) - 0.035f;
        const float y = body.Belt(s) + 0.06f, x = shoulder + 0.04f;
        for (int side : {-1, 1}) {
            const std::string suffix = side < 0 ? "L" : "R";
            const float sx = float(side);
            AddChild(root, Part("MirrorArm" + suffix, BevelBoxShape({0.1f, 0.03f, 0.05f}, 0.01f), {Mat::Trim},
                                {sx * (shoulder - 0.02f), y - 0.03f, body.Z(s)}));
            AddChild(root, Part("Mirror" + suffix, BevelBoxShape({0.15f, 0.09f, 0.07f}, 0.025f), {b.body},
                                {sx * (x + 0.05f), y, body.Z(s) - 0.01f}, {0, sx * -8.0f, 0}));
            // The housing's rear face is at -0.045, so the glass at -0.047 shows a little in front
            // of it. It shares the housing's turn so that both stay parallel.
            AddChild(root, Part("MirrorGlass" + suffix, BoxShape({0.12f, 0.065f, 0.01f}), {Mat::Chrome},
                                {sx * (x + 0.05f), y, body.Z(s) - 0.047f}, {0, sx * -8.0f, 0}));
        }
    }
    // Door seams down the sides: thin dark lines following the body from the window to the sill.
    auto seam = [&](float s) {
        const std::vector<Vec2> ring = body.Ring(s);
        for (int side : {-1, 1}) {
            const float sx = float(side), z = body.Z(s);
            // Indexes into the ring: 4 is the top of the lower edge, 5 the widest point of the
            // side and 6 the point under the shoulder. The 4 mm keep the line out of the paint.
            // These numbers depend on Ring()'s point order.
            auto at = [&](int i) { return Vec3(sx * (ring[size_t(i)].x + 0.004f), ring[size_t(i)].y, z); };
            AddChild(root, Limb("Seam", at(4) + Vec3(0, 0.03f, 0), at(5), 0.008f, Mat::Trim));
            AddChild(root, Limb("Seam", at(5), at(6), 0.008f, Mat::Trim));
        }
    };
    const float doorEnd = b.cabBack > 0 ? b.cabBack : b.roofRear;
    if (b.cowl < b.roofFront) {
        seam(b.roofFront - 0.12f);
        if (b.bPillar >= 0) seam(Lerp(b.roofFront, doorEnd, b.bPillar));
        // A third seam appears when the cabin is longer than 1.3 m, enough for rear doors. From
        // 1.8 to 3.2 it is 1.4 long, and the seam goes to 3.25.
        if (b.bPillar >= 0 && doorEnd - b.roofFront > 1.3f) seam(doorEnd + 0.05f);
    }
    // Front and rear door handles. The second is dropped on a short cab: with roofFront 1.8 and
    // doorEnd 2.3 it would sit at 2.35, past the door.
    for (float s : {b.roofFront + 0.25f, (b.roofFront + doorEnd) * 0.5f + 0.3f}) {
        if (s > doorEnd) continue;
        const float y = body.Belt(s) - 0.07f, x = body.HalfWidth(s) + 0.005f;
        for (int side : {-1, 1})
            AddChild(root, Part("Handle", BevelBoxShape({0.025f, 0.025f, 0.13f}, 0.008f), {Mat::Chrome},
                                {float(side) * x, y, body.Z(s)}));
    }
    if (b.cabBack > 0) {
        // The cab's back window and the bed's floor edge.
        const float top = body.Top(b.cabBack - 0.02f);
        // Measured 2 cm ahead of cabBack, where the profile is still the cab's; just behind it
        // Top() and Belt() already give the bed wall. The pane covers 60% of the height between
        // shoulder and roof, centred.
        AddChild(root, Part("RearWindow", BevelBoxShape({b.width * 0.55f, (top - body.Belt(b.cabBack - 0.02f)) * 0.6f, 0.02f}, 0.01f),
                            {b.glass}, {0, (top + body.Belt(b.cabBack - 0.02f)) * 0.5f, body.Z(b.cabBack) - 0.006f}));
    }

    AddExtras(root, body);

    // The spoiler's place: the trunk lid's rear edge, or the roof's for a hatch.
    float spoilerS = len - 0.16f;
    // Puts the spoiler over the tailgate, which is 6 cm thick.
    if (b.cabBack > 0) spoilerS = len - 0.04f;
    else if (len - b.deck < 0.35f) spoilerS = b.roofRear + 0.06f;
    AddChild(root, Node("SpoilerPosition", {0, body.Top(spoilerS) - 0.01f, body.Z(spoilerS)}));
}

} // namespace

// Builds the whole node tree of one car: the CarInfo record, the lofted body, then the details
// placed on its surface.
Json BuildCar(const CarSpec& car) {
    CarBody body(car.body);
    const BodyPlan& b = car.body;
    Json root = Node("Car " + std::to_string(car.code) + " (" + car.kind + ")");
    float top = 0;
    // The highest point depends on the plan, so it is found by sampling every 10 cm. This sets the
    // collider's height; a peak between two samples is missed by a small amount.
    for (float s = 0; s <= b.length; s += 0.1f) top = std::max(top, body.Top(s));
    root["CarInfo"] = CarInfoJson(car, body, {b.width / kChassisWidth, top / kChassisTop, b.length / kChassisLength});
    // Four materials in the order of the loft's slot numbers. Without an accent the last slot
    // repeats the body's, and the loft then paints those strips as body anyway.
    AddChild(root, Part("Body", body.LoftDescription(),
                        {b.body, b.glass, Mat::Trim, b.accent.empty() ? b.body : b.accent}));
    AddCarDetails(root, body);
    return root;
}

} // namespace carparts
