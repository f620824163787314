/*
 * Builds the driving HUD's pictures by stacking filled distance shapes on blank canvases, then
 * hands each finished canvas to the save callback with a name such as "Hud/Handbrake" or
 * "Glitch/0". Later fills cover earlier ones, so the painters work from shadow to plate to symbol,
 * and swapping fills changes the picture. A second entry point adds icon shapes, drawn on a 128 x
 * 128 grid, to a map shared by name. The painting pass looks up Nitro, Garage and Flag in that
 * map; the last two are added here, while Nitro has to be put there by the caller.
 */
#include "tools/uiart/Driving.h"

#include <cstdint>

namespace uiart {

namespace {

// Degrees to radians, because std::sin and std::cos take radians while the angles here are written
// in degrees.
constexpr float kDeg = 3.14159265f / 180.0f;

// Uses the same angle convention as Arc. Since y runs down, subtracting the cosine puts 0 at the
// top: with c at (128, 128) and r = 10, 0 degrees gives (128, 118) and 90 gives (138, 128).
P OnCircle(P c, float r, float degrees) { // 0 = up, clockwise
    return {c.x + std::sin(degrees * kDeg) * r, c.y - std::cos(degrees * kDeg) * r};
}

// Fixed-seed numbers, so every run paints the same glitches.
struct Lcg {
    // Unsigned, so the multiplication in Next wraps modulo 2^32 by definition and gives the same
    // sequence on every platform.
    uint32_t state;
    // Advances the state, then drops its low 8 bits. The remaining 24 bits fit a float exactly, so
    // the result is at least 0 and stays below 1, the largest being (2^24 - 1) / 2^24. Every call
    // moves the sequence on, so the number and order of calls decide the picture.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

// A control's base: a dark glassy plate with a coloured rim, readable over bright pavement and
// dark asphalt alike.
void ControlPlate(Canvas& k, const Sdf& shape, Color rim, float top, float bottom) {
    // The shadow: softness 8 gives Fill an edge 9 wide, which reaches zero 4.5 pixels outside the
    // grown shape, so 10.5 outside the plate. Callers leave a margin of 12 pixels round their
    // plates, which keeps the shadow from being cut off at the canvas border.
    k.Fill(Grown(shape, 6), Flat({0, 0, 0, 0.45f}), 8);
    // top and bottom are canvas rows, not sizes; callers pass the plate's own upper and lower edge
    // so the gradient spans it exactly.
    k.Fill(shape, Vertical(Rgb(0x2A3446, 0.82f), Rgb(0x0B0F18, 0.86f), top, bottom));
    // Shrinking by 4 before outlining keeps the 5 pixel rim inside the plate, from 1.5 to 6.5
    // pixels in from its edge. The faint line after it lies 10 to 12 pixels in.
    k.Fill(Outline(Grown(shape, -4), 5), Flat(rim));
    k.Fill(Outline(Grown(shape, -11), 2), Flat(White(0.10f)));
}

// Raised rubber ridges across a pedal, lit from above.
void Ridges(Canvas& k, P c, float halfWidth, float y0, float y1, int count, const std::function<Color(int)>& tint) {
    // Both ends are included, so count must be at least 2 for the division by count - 1. y0 may
    // lie below y1, in which case ridge 0 is the bottom one: 314 to 150 with 5 ridges gives 314,
    // 273, 232, 191 and 150.
    for (int i = 0; i < count; ++i) {
        float y = y0 + (y1 - y0) * float(i) / float(count - 1);
        Sdf ridge = RoundBox({c.x, y}, {halfWidth, 7}, 7);
        k.Fill(ridge, Flat(tint(i)));
        // The light strip covers y - 7 to y - 1, the upper half of the 14 pixel ridge;
        // intersecting with the ridge keeps it within the round ends.
        k.Fill(Intersect(ridge, Box({c.x, y - 4}, {halfWidth, 3})), Flat(White(0.28f)));
    }
}

void SteeringArrows(SaveFn save) {
    for (bool left : {true, false}) {
        Canvas k(256, 256);
        Sdf plate = RoundBox({128, 128}, {116, 116}, 58);
        ControlPlate(k, plate, White(0.55f), 12, 244);
        // The two sets of numbers mirror each other about x = 128 (62 + 194 and 170 + 86 both make
        // 256). Mirroring reverses the polygon's winding, which its even-odd inside test does not
        // mind.
        float tip = left ? 62.0f : 194.0f, back = left ? 170.0f : 86.0f;
        Sdf arrow = Grown(Polygon({{tip, 128}, {back, 62}, {back, 194}}), 10);
        // Placed with a scale of 1 is a plain shift, here 6 pixels down, to make a drop shadow
        // from the same shape.
        k.Fill(Placed(arrow, {0, 6}, 1), Flat({0, 0, 0, 0.5f}), 6);
        k.Fill(arrow, Vertical(White(), Rgb(0xC9D3E3), 60, 200));
        save(k, left ? "Hud/SteerLeft" : "Hud/SteerRight");
    }
}

// The gas pedals: the plain one with an arrow, the dosed one with a level scale up its ridges.
void GasPedals(SaveFn save) {
    for (bool dosed : {false, true}) {
        Canvas k(192, 384);
        Sdf pedal = RoundBox({96, 192}, {84, 180}, 38);
        ControlPlate(k, pedal, Rgb(0x35E07A, 0.95f), 12, 372);
        if (dosed) {
            // Runs from the bottom up, so tint index 0 is the lowest and darkest ridge and index 7
            // the brightest. The divisor 7 is the ridge count less one; change both together or
            // the scale no longer ends on the full colour.
            Ridges(k, {96, 0}, 56, 320, 64, 8, [](int i) { return Mix(Rgb(0x1F5E38), Rgb(0x4CFF8E), float(i) / 7.0f); });
        } else {
            // Stops at 150 to leave room for the arrow: the top ridge begins at y = 143, and the
            // arrow grown by 6 ends at 106.
            Ridges(k, {96, 0}, 56, 314, 150, 5, [](int) { return Rgb(0x4A5568); });
            Sdf up = Grown(Polygon({{96, 44}, {140, 100}, {52, 100}}), 6);
            k.Fill(up, Flat(Rgb(0x4CFF8E)));
        }
        save(k, dosed ? "Hud/GasPedalDosed" : "Hud/GasPedal");
    }
}

void BrakePedal(SaveFn save) {
    Canvas k(256, 256);
    Sdf pedal = RoundBox({128, 128}, {116, 116}, 44);
    ControlPlate(k, pedal, Rgb(0xFF5A52, 0.95f), 12, 244);
    // The lowest ridge ends at y = 157, above the down arrow, whose grown top edge is at 168.
    Ridges(k, {128, 0}, 76, 70, 150, 4, [](int) { return Rgb(0x4A5568); });
    Sdf down = Grown(Polygon({{128, 214}, {168, 174}, {88, 174}}), 6);
    k.Fill(down, Flat(Rgb(0xFF6A60)));
    save(k, "Hud/BrakePedal");
}

// The parking-brake sign: a P in a ring between two brackets.
void Handbrake(SaveFn save) {
    Canvas k(256, 192);
    Sdf plate = RoundBox({128, 96}, {116, 84}, 42);
    ControlPlate(k, plate, Rgb(0xFFC23A, 0.95f), 12, 180);
    P c{128, 96};
    Sdf sign = Ring(c, 44, 11);
    // The brackets sit at radius 66 and cover 61 to 71, clear of the ring's outer edge at 49.5.
    // Angles 220 to 320 are centred on the left (270), 40 to 140 on the right (90).
    sign = Union(sign, Union(Arc(c, 66, 10, 220, 320), Arc(c, 66, 10, 40, 140)));
    Sdf letter = Union(Segment({116, 74}, {116, 120}, 11), Subtract(Arc({124, 87}, 12, 10, 0, 180), Box({112, 87}, {6, 20})));
    // Joins the stem to the bowl: the half ring is centred at y = 87 with radius 12, so its ends
    // are at y = 75 and 99, where these two bars run. Moving the bowl means moving the bars.
    letter = Union(letter, Union(Segment({116, 75}, {125, 75}, 10), Segment({116, 99}, {125, 99}, 10)));
    k.Fill(Union(sign, letter), Flat(Rgb(0xFFD36A)));
    save(k, "Hud/Handbrake");
}

// Reads the bottle with at(), which throws std::out_of_range if the map has no "Nitro".
void NitroButton(const std::map<std::string, Sdf>& icons, SaveFn save) {
    Canvas k(256, 256);
    P c{128, 128};
    k.Fill(Circle(c, 124), Flat({0, 0, 0, 0.45f}), 8);
    // The gradient's centre lies up and left of the button's, so the light seems to come from
    // there.
    k.Fill(Circle(c, 116), Radial(Rgb(0x79CBFF, 0.95f), Rgb(0x1446A8, 0.92f), {110, 96}, 150));
    k.Fill(Ring(c, 110, 6), Flat(White(0.75f)));
    // The gloss fades to nothing at y = 116, exactly the box's lower edge, so the straight cut
    // does not show.
    k.Fill(Intersect(Circle(c, 102), Box({128, 70}, {110, 46})), Vertical(White(0.30f), White(0.0f), 26, 116));
    // Scaling by 1.4 takes the icon grid's middle, 64, to 89.6; the offset then brings it to about
    // (128, 126), near the button's centre.
    Sdf bottle = Placed(icons.at("Nitro"), {38, 36}, 1.4f);
    k.Fill(Placed(bottle, {0, 5}, 1), Flat({0, 0, 0, 0.35f}), 5);
    k.Fill(bottle, Flat(White()));
    save(k, "Hud/NitroButton");
}

// The on-screen steering wheel: a rubber rim with grips, three spokes, the centre mark on top.
void SteeringWheel(SaveFn save) {
    Canvas k(512, 512);
    P c{256, 256};
    k.Fill(Ring(c, 222, 62), Flat({0, 0, 0, 0.4f}), 10);
    k.Fill(Ring(c, 222, 50), Radial(Rgb(0x3A4356), Rgb(0x141820), {256, 120}, 360));
    for (int i = 0; i < 36; ++i) {
        float a = float(i) * 10.0f;
        // Grips at 40 and 320 are still drawn, so 29 of the 36 remain. The mark painted below
        // spans 350 to 10, and its round ends of radius 25 add roughly 6.5 degrees each side, well
        // short of the nearest grip.
        if (a > 320 || a < 40) continue; // where the centre mark is
        k.Fill(Segment(OnCircle(c, 206, a), OnCircle(c, 238, a), 5), Flat(White(0.07f)));
    }
    k.Fill(Ring(c, 249, 4), Flat(White(0.45f)));
    // A start angle greater than the end makes Arc wrap through 0, so this runs 140 degrees over
    // the top. The orange mark on the next line relies on the same wrap.
    k.Fill(Arc(c, 240, 5, 290, 70), Flat(White(0.35f)));
    k.Fill(Arc(c, 222, 50, 350, 10), Flat(Rgb(0xF0941F)));
    Sdf spokes = Union(RoundBox({256, 262}, {190, 24}, 20), Polygon({{226, 270}, {286, 270}, {306, 420}, {206, 420}}));
    // The hole has radius 74 and the hub drawn over it 76, so their smoothed edges overlap and
    // leave no see-through seam.
    spokes = Subtract(spokes, Circle(c, 74));
    k.Fill(spokes, Vertical(Rgb(0x4D566A), Rgb(0x232936), 230, 420));
    k.Fill(Circle(c, 76), Radial(Rgb(0x3E475A), Rgb(0x161A22), {240, 230}, 110));
    k.Fill(Ring(c, 62, 6), Flat(Rgb(0xF0941F)));
    k.Fill(Circle(c, 20), Flat(White(0.85f)));
    save(k, "Hud/SteeringWheel");
}

// The helicopter's touch sticks: a see-through ring with a chevron at each compass point, and a
// glossy orange knob that reads against sky and streets alike.
void Joystick(SaveFn save) {
    Canvas ring(512, 512);
    P c{256, 256};
    ring.Fill(Circle(c, 250), Radial(Rgb(0x1A2232, 0.30f), Rgb(0x0B0F18, 0.55f), c, 250), 4);
    ring.Fill(Ring(c, 238, 10), Flat(White(0.55f)));
    ring.Fill(Ring(c, 214, 3), Flat(White(0.16f)));
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // The base corners lie 9 degrees either side of the tip's direction, about 26 pixels off
        // the axis at radius 168. For the first chevron this gives -9 degrees, which sine and
        // cosine take without wrapping.
        P tip = OnCircle(c, 200, a), left = OnCircle(c, 168, a - 9), right = OnCircle(c, 168, a + 9);
        ring.Fill(Grown(Polygon({tip, left, right}), 4), Flat(White(0.7f)));
    }
    save(ring, "Hud/JoystickRing");

    Canvas knob(256, 256);
    // In this half of the function k is the knob's centre point, not a canvas as in the other
    // painters.
    P k{128, 128};
    knob.Fill(Circle({128, 136}, 118), Flat({0, 0, 0, 0.4f}), 10);
    knob.Fill(Circle(k, 112), Radial(Rgb(0xFFC06A), Rgb(0xD0620E), {104, 92}, 150));
    knob.Fill(Ring(k, 106, 6), Flat(Rgb(0xFFE2B0, 0.8f)));
    knob.Fill(Intersect(Circle(k, 96), Box({128, 74}, {100, 44})), Vertical(White(0.38f), White(0.0f), 30, 118));
    for (int i = 0; i < 3; ++i) knob.Fill(Ring(k, 30.0f + 18.0f * float(i), 3), Flat({0, 0, 0, 0.12f}));
    save(knob, "Hud/JoystickKnob");
}

// The minimap's frame: a dark rounded plate with a round window, covering the square the map is
// clipped to.
void MiniMapFrame(SaveFn save) {
    Canvas k(384, 384);
    P c{192, 192};
    Sdf plate = RoundBox(c, {190, 190}, 72);
    // Radius of the transparent hole in pixels. The white ring and the ticks are placed relative
    // to it, so they follow if it changes.
    float window = 163.5f;
    k.Fill(Subtract(plate, Circle(c, window)), Vertical(Rgb(0x141B2A, 0.94f), Rgb(0x070A12, 0.94f), 0, 384));
    k.Fill(Outline(Grown(plate, -2), 3), Flat(White(0.18f)));
    // Covers radius 162.5 to 168.5 and so straddles the hole's edge at 163.5, hiding it. The soft
    // dark ring that follows falls mostly inside the window.
    k.Fill(Ring(c, window + 2, 6), Flat(White(0.9f)));
    k.Fill(Ring(c, window - 3, 4), Flat({0, 0, 0, 0.3f}), 3);
    for (int i = 0; i < 4; ++i) { // compass ticks on the plate
        // The diagonals, where the square plate leaves the most room outside the round window.
        float a = float(i) * 90.0f + 45.0f;
        k.Fill(Segment(OnCircle(c, window + 10, a), OnCircle(c, window + 20, a), 4), Flat(White(0.3f)));
    }
    save(k, "Hud/MiniMapFrame");
}

void Markers(const std::map<std::string, Sdf>& icons, SaveFn save) {
    {
        Canvas k(128, 128);
        // The point (64, 88) lies inside the other three and makes the notch in the tail. The same
        // shape is filled grown by 8, by 5 and then as is, leaving a white border 5 pixels wide
        // inside a dark one.
        Sdf arrow = Polygon({{64, 12}, {106, 110}, {64, 88}, {22, 110}});
        k.Fill(Grown(arrow, 8), Flat({0, 0, 0, 0.45f}), 5);
        k.Fill(Grown(arrow, 5), Flat(White()));
        k.Fill(arrow, Vertical(Rgb(0xFFB347), Rgb(0xF06A0F), 12, 110));
        save(k, "Hud/PlayerArrow");
    }
    {
        // Points out of the minimap towards the garage: the tip is up.
        Canvas k(128, 128);
        // The triangle's base at y = 40 is 28 wide each side, just inside the circle, which is
        // about 30 wide there, so the point joins without a step.
        Sdf pin = Union(Circle({64, 72}, 44), Polygon({{64, 4}, {92, 40}, {36, 40}}));
        k.Fill(Grown(pin, 4), Flat({0, 0, 0, 0.5f}), 4);
        k.Fill(pin, Flat(White()));
        k.Fill(Circle({64, 72}, 37), Radial(Rgb(0x4A7DFF), Rgb(0x1C3A9E), {54, 60}, 60));
        // At 0.44 the icon's middle lands at about (64, 72), the centre of the pin's circle. The
        // mission marker centres its flag the same way with 30 + 64 * 0.53.
        k.Fill(Placed(icons.at("Garage"), {36, 44}, 0.44f), Flat(White()));
        save(k, "Hud/GarageMarker");
    }
    {
        Canvas k(128, 128);
        P c{64, 64};
        k.Fill(Circle(c, 60), Flat({0, 0, 0, 0.45f}), 4);
        k.Fill(Circle(c, 55), Flat(White()));
        k.Fill(Circle(c, 48), Radial(Rgb(0xFFE066), Rgb(0xF2A51C), {52, 48}, 70));
        k.Fill(Placed(icons.at("Flag"), {30, 30}, 0.53f), Flat(Rgb(0x2A1A05)));
        save(k, "Hud/MissionMarker");
    }
    {
        Canvas k(128, 128);
        P c{64, 64};
        k.Fill(Circle(c, 60), Flat({0, 0, 0, 0.45f}), 4);
        k.Fill(Circle(c, 55), Flat(White()));
        // The red and blue halves meet at x = 64, on a pixel boundary. Pixel centres are half a
        // pixel away, so each column gets full cover from one colour and none from the other,
        // giving a crisp join.
        k.Fill(Intersect(Circle(c, 48), Box({40, 64}, {24, 64})), Flat(Rgb(0xFF2F3F)));
        k.Fill(Intersect(Circle(c, 48), Box({88, 64}, {24, 64})), Flat(Rgb(0x2F6BFF)));
        k.Fill(Star(c, 30), Flat(White()));
        save(k, "Hud/PoliceMarker");
    }
    {
        Canvas k(128, 128);
        // Set below the middle because a five-pointed star reaches 58 above its centre but only
        // about 47 below it.
        P c{64, 66};
        k.Fill(Grown(Star(c, 58, 0.5f), 4), Flat(Rgb(0x7A4A00)), 1);
        k.Fill(Star(c, 58, 0.5f), Radial(Rgb(0xFFF2A8), Rgb(0xF2A51C), {54, 46}, 70));
        k.Fill(Star({c.x, c.y + 2}, 34, 0.5f), Flat(Rgb(0xFFD54A, 0.6f)));
        save(k, "Hud/LevelStar");
    }
    {
        Canvas k(256, 256);
        P c{128, 128};
        k.Fill(Circle(c, 124), Flat({0, 0, 0, 0.45f}), 10);
        k.Fill(Circle(c, 112), Radial(Rgb(0xFFB347), Rgb(0xE0620C), {110, 96}, 150));
        k.Fill(Ring(c, 106, 7), Flat(White(0.8f)));
        save(k, "Hud/ModeBadge");
    }
}

void Glows(SaveFn save) {
    for (bool left : {true, false}) {
        Canvas k(128, 8);
        // The box fills the canvas and border pixels still get full cover, so the shape only opens
        // every pixel to the paint, which does the fading.
        k.Fill(Box({64, 4}, {64, 4}), [=](P p) {
            // t is 0 at the glowing edge and 1 at the far one, and the squared falloff drops
            // quickly: on the left glow x = 32 gives t = 0.25 and an alpha of 0.5625.
            float t = left ? p.x / 128.0f : 1.0f - p.x / 128.0f;
            float a = (1.0f - t) * (1.0f - t);
            return White(a);
        });
        save(k, left ? "Hud/EdgeGlowLeft" : "Hud/EdgeGlowRight");
    }
    {
        // Behind the combo count: a burst of rays round a warm glow.
        Canvas k(256, 256);
        P c{128, 128};
        k.Fill(Circle(c, 128), Radial(Rgb(0xFF9A2E, 0.55f), Rgb(0xFF5A1F, 0), c, 128));
        for (int i = 0; i < 16; ++i) {
            // Each ray is a wedge with its point at the centre, 20 pixels wide at the far end; 16
            // of them 22.5 degrees apart close the circle. The paint is transparent by radius 124,
            // so the blunt ends do not show.
            Sdf ray = Turned(Polygon({{128, 128}, {118, 4}, {138, 4}}), c, float(i) * 22.5f + 11.0f);
            k.Fill(ray, Radial(Rgb(0xFFD25A, 0.55f), Rgb(0xFFD25A, 0), c, 124), 2);
        }
        k.Fill(Circle(c, 70), Radial(Rgb(0x2A0F00, 0.55f), Rgb(0x2A0F00, 0), c, 70));
        save(k, "Hud/ComboBurst");
    }
    {
        // The speedometer's plate.
        Canvas k(512, 234);
        Sdf plate = RoundBox({256, 124}, {246, 104}, 60);
        k.Fill(plate, Vertical(Rgb(0x0B0F18, 0.35f), Rgb(0x0B0F18, 0.85f), 20, 230));
        // Starts fully transparent at the top, so the rim shows only towards the bottom.
        k.Fill(Outline(Grown(plate, -2), 3), Vertical(White(0.0f), White(0.22f), 20, 230));
        k.Fill(RoundBox({256, 26}, {90, 3}, 3), Flat(Rgb(0xF0941F, 0.9f)));
        save(k, "Hud/SpeedDial");
    }
    {
        Canvas k(64, 64);
        P c{32, 32};
        k.Fill(Circle(c, 32), Vertical(Rgb(0x8FE3FF), Rgb(0x1E6BFF), 0, 64));
        k.Fill(Intersect(Circle(c, 28), Box({32, 16}, {32, 10})), Flat(White(0.35f)));
        save(k, "Hud/NitroFill");
    }
    {
        // The result panel's band: strongest in the middle, fading out at both ends.
        Canvas k(512, 128);
        k.Fill(Box({256, 64}, {256, 64}), [](P p) {
            float t = std::fabs(p.x - 256.0f) / 256.0f;
            // Full strength up to t = 0.55, about 141 pixels from the middle, then a straight fade
            // to 0 at the ends. At x = 448, t is 0.75 and the fade about 0.56.
            float fade = std::clamp((1.0f - t) / 0.45f, 0.0f, 1.0f);
            // Sample points are pixel centres, so this picks the four top rows (0.5 to 3.5) and
            // the four bottom ones (124.5 to 127.5).
            bool line = p.y < 4 || p.y > 124;
            return White((line ? 0.95f : 0.42f) * fade);
        });
        save(k, "Hud/ResultBand");
    }
    {
        // A ribbon with notched tails behind the result's title.
        Canvas k(512, 144);
        // The fifth point of each tail cuts the notch. The tails run in to x = 96 and 416, under
        // the band that is painted next from 60 to 452, so their inner ends are hidden.
        Sdf tails = Union(Polygon({{8, 40}, {96, 40}, {96, 136}, {8, 136}, {40, 88}}),
                          Polygon({{504, 40}, {416, 40}, {416, 136}, {504, 136}, {472, 88}}));
        k.Fill(tails, Flat({0.62f, 0.62f, 0.66f, 1}));
        k.Fill(Box({256, 72}, {196, 64}), Vertical(White(), {0.8f, 0.8f, 0.84f, 1}, 8, 136));
        k.Fill(Box({256, 14}, {196, 3}), Flat(White(0.6f)));
        save(k, "Hud/Ribbon");
    }
    {
        // The won badge: a gold rosette with two tails and a tick on a green seal.
        Canvas k(256, 256);
        P c{128, 112};
        Sdf tails = Union(Polygon({{92, 150}, {128, 160}, {104, 246}, {86, 222}, {64, 230}}),
                          Polygon({{164, 150}, {128, 160}, {152, 246}, {170, 222}, {192, 230}}));
        k.Fill(Grown(tails, 3), Flat({0, 0, 0, 0.4f}), 4);
        k.Fill(tails, Vertical(Rgb(0x2FD47A), Rgb(0x13843F), 150, 246));
        std::vector<P> burst;
        // Points alternate between radius 104 and 92 at 11.25 degrees apart, which makes 16 teeth
        // round the full circle.
        for (int i = 0; i < 32; ++i) burst.push_back(OnCircle(c, i % 2 ? 92.0f : 104.0f, float(i) * 11.25f));
        k.Fill(Grown(Polygon(burst), 4), Flat({0, 0, 0, 0.45f}), 6);
        k.Fill(Polygon(burst), Radial(Rgb(0xFFF0A0), Rgb(0xE89A12), {110, 86}, 130));
        k.Fill(Circle(c, 74), Flat(Rgb(0xB86A00)));
        k.Fill(Circle(c, 68), Radial(Rgb(0x5CF29A), Rgb(0x129447), {110, 92}, 100));
        k.Fill(Ring(c, 62, 4), Flat(White(0.6f)));
        // The strokes share the point (118, 138), and their round ends merge into a smooth elbow.
        Sdf tick = Union(Segment({94, 114}, {118, 138}, 20), Segment({118, 138}, {164, 88}, 20));
        k.Fill(Placed(tick, {0, 4}, 1), Flat({0, 0, 0, 0.3f}), 4);
        k.Fill(tick, Flat(White()));
        save(k, "Hud/WonBadge");
    }
}

// Glitch frames: torn bands, colour-split blocks, scanlines and static, over transparency.
void Glitches(SaveFn save) {
    const int w = 512, h = 288;
    const Color tints[] = {Rgb(0x35E0FF), Rgb(0xFF3FA8), White(), Rgb(0x7CFF6A)};
    for (int n = 0; n < 5; ++n) {
        Canvas k(w, h);
        // Each frame has its own seed, so changing how many numbers one frame draws leaves the
        // other frames as they were. Within a frame, an added or removed draw shifts everything
        // painted after it.
        Lcg rnd{uint32_t(9001 + n * 7919)};
        if (n == 0 || n == 3)
            for (int y = 0; y < h; y += 3) k.Fill(Box({256, float(y) + 0.5f}, {256, 0.5f}), Flat({0, 0, 0, 0.35f}));
        int bands = n == 1 ? 18 : 10;
        for (int i = 0; i < bands; ++i) {
            float y = rnd.Next() * float(h), bh = 2 + rnd.Next() * (n == 2 ? 6.0f : 26.0f);
            // x and y are the block's centre, so blocks may hang over the border; Fill visits only
            // the canvas's own pixels.
            float x = rnd.Next() * float(w), bw = 60 + rnd.Next() * 380;
            Color c = tints[int(rnd.Next() * 4) % 4];
            c.a = 0.25f + rnd.Next() * 0.55f;
            k.Fill(Box({x, y}, {bw * 0.5f, bh * 0.5f}), Flat(c));
            if (n != 2) { // the colour split beside each block
                // Drawn separately from the block's own tint, so the two can turn out the same
                // colour. The split is half the block's height and shifted by (8, 2).
                Color split = tints[(int(rnd.Next() * 4) + 1) % 4];
                split.a = c.a * 0.6f;
                k.Fill(Box({x + 8, y + 2}, {bw * 0.5f, bh * 0.25f}), Flat(split));
            }
        }
        if (n == 3 || n == 4) { // static
            float y0 = rnd.Next() * float(h - 80), y1 = y0 + 40 + rnd.Next() * 60;
            for (int y = int(y0); y < int(y1); ++y)
                for (int x = 0; x < w; x += 2) {
                    // One number serves two neighbouring pixels, so the grain is two pixels wide;
                    // the cover of 0.55 lets the bands below show through.
                    float v = rnd.Next();
                    k.Blend(x, y, {v, v, v, 1}, 0.55f);
                    k.Blend(x + 1, y, {v, v, v, 1}, 0.55f);
                }
        }
        if (n == 4) // a torn dark slice with bright edges
            for (int i = 0; i < 3; ++i) {
                float y = 30 + rnd.Next() * float(h - 60);
                k.Fill(Box({256, y}, {256, 14}), Flat({0, 0, 0, 0.55f}));
                k.Fill(Box({256, y - 14}, {256, 1}), Flat(Rgb(0x35E0FF, 0.9f)));
                k.Fill(Box({256, y + 14}, {256, 1}), Flat(Rgb(0xFF3FA8, 0.9f)));
            }
        save(k, "Glitch/" + std::to_string(n));
    }
}

} // namespace

// Assigns by name, so an icon already in the map under the same key is replaced.
void AddDrivingIcons(std::map<std::string, Sdf>& icons) {
    const P c{64, 64};
    icons["Pause"] = Union(RoundBox({44, 64}, {13, 40}, 6), RoundBox({84, 64}, {13, 40}, 6));
    icons["Play"] = Grown(Polygon({{40, 28}, {100, 64}, {40, 100}}), 6);
    {
        Sdf house = Grown(Polygon({{64, 18}, {114, 52}, {114, 108}, {14, 108}, {14, 52}}), 4);
        Sdf door = Box({64, 86}, {30, 24});
        Sdf slats = Union(Box({64, 72}, {26, 2.5f}), Union(Box({64, 84}, {26, 2.5f}), Box({64, 96}, {26, 2.5f})));
        // The slats are joined after the door is cut out; the other way round the cut would remove
        // them too.
        icons["Garage"] = Union(Subtract(house, door), slats);
    }
    {
        Sdf map = Polygon({{14, 30}, {46, 20}, {82, 30}, {114, 20}, {114, 98}, {82, 108}, {46, 98}, {14, 108}});
        // The folds stand at x = 46 and 82, where the map's upper and lower edges bend.
        Sdf folds = Union(Segment({46, 22}, {46, 98}, 6), Segment({82, 30}, {82, 106}, 6));
        icons["Map"] = Union(Outline(map, 9), folds);
    }
    {
        // A car seen from above, sliding, with tyre smoke behind it.
        Sdf body = Subtract(RoundBox({76, 52}, {20, 34}, 12), Union(RoundBox({76, 36}, {14, 7}, 3), RoundBox({76, 66}, {14, 6}, 3)));
        // The windows are cut before the turn, so they rotate with the body. Turning clockwise
        // about the body's own centre keeps it in place and points its upper end right, away from
        // the smoke at lower left.
        Sdf car = Turned(body, {76, 52}, 35);
        Sdf smoke = Union(Circle({30, 104}, 15), Union(Circle({56, 114}, 10), Circle({16, 80}, 9)));
        icons["Drift"] = Union(car, smoke);
    }
    {
        Sdf pole = Segment({26, 18}, {26, 112}, 9);
        Sdf flag = Box({66, 42}, {36, 24});
        // A zero-size box is only a starting value for the unions; it lies outside the flag, so
        // the final intersection drops it. The cells are 18 x 16, and four by three of them fill
        // the 72 x 48 flag exactly, with the 6 whose i + j is even kept.
        Sdf checks = Box({0, 0}, {0, 0});
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                if ((i + j) % 2 == 0) checks = Union(checks, Box({39 + float(i) * 18, 26 + float(j) * 16}, {9, 8}));
        icons["Flag"] = Union(pole, Union(Outline(flag, 6), Intersect(flag, checks)));
    }
    {
        // Four long points at distance r with waist points between them at 0.22 r on both axes,
        // which makes the sides cave in.
        auto sparkle = [](P p, float r) {
            return Polygon({{p.x, p.y - r}, {p.x + r * 0.22f, p.y - r * 0.22f}, {p.x + r, p.y}, {p.x + r * 0.22f, p.y + r * 0.22f},
                            {p.x, p.y + r}, {p.x - r * 0.22f, p.y + r * 0.22f}, {p.x - r, p.y}, {p.x - r * 0.22f, p.y - r * 0.22f}});
        };
        icons["Quality"] = Union(sparkle({56, 70}, 46), sparkle({100, 28}, 20));
    }
    {
        Sdf pad = Union(RoundBox({64, 62}, {50, 26}, 24), Union(Circle({30, 80}, 22), Circle({98, 80}, 22)));
        Sdf dpad = Union(Box({38, 62}, {14, 4.5f}), Box({38, 62}, {4.5f, 14}));
        Sdf keys = Union(Circle({88, 54}, 6.5f), Circle({100, 68}, 6.5f));
        // The pad's controls are holes, so whatever lies behind the icon shows through them.
        icons["Controls"] = Subtract(pad, Union(dpad, keys));
    }
    icons["Arrows"] = Union(Grown(Polygon({{14, 64}, {52, 36}, {52, 92}}), 4), Grown(Polygon({{114, 64}, {76, 36}, {76, 92}}), 4));
    {
        Sdf phone = Turned(Outline(RoundBox(c, {24, 42}, 8), 8), c, 24);
        // Two short arcs half a turn apart, at upper left and lower right of the phone.
        Sdf arrows = Union(Arc(c, 56, 7, 300, 340), Arc(c, 56, 7, 120, 160));
        icons["Tilt"] = Union(phone, arrows);
    }
    {
        Sdf lines = Union(Segment({18, 36}, {110, 36}, 7), Union(Segment({18, 64}, {110, 64}, 7), Segment({18, 92}, {110, 92}, 7)));
        Sdf knobs = Union(Circle({42, 36}, 13), Union(Circle({84, 64}, 13), Circle({56, 92}, 13)));
        icons["Sensitivity"] = Union(lines, knobs);
    }
    {
        Sdf sun = Circle(c, 24);
        // Union copies both shapes into a new function, so each pass wraps the previous sun. The
        // rays' round ends start at radius 31, leaving a gap of 7 to the disc.
        for (int i = 0; i < 8; ++i) sun = Union(sun, Segment(OnCircle(c, 36, float(i) * 45), OnCircle(c, 52, float(i) * 45), 10));
        icons["Brightness"] = sun;
    }
    {
        Sdf heads = Union(Turned(RoundBox({40, 94}, {16, 11}, 10), {40, 94}, -20), Turned(RoundBox({92, 82}, {16, 11}, 10), {92, 82}, -20));
        Sdf stems = Union(Segment({54, 92}, {54, 30}, 8), Segment({106, 80}, {106, 18}, 8));
        // The beam's ends at x = 50 and 110 match the outer edges of the 8 pixel wide stems, and
        // its slope follows their different heights.
        Sdf beam = Polygon({{50, 26}, {110, 14}, {110, 30}, {50, 42}});
        icons["Music"] = Union(heads, Union(stems, beam));
    }
    {
        Sdf speaker = Polygon({{16, 48}, {38, 48}, {66, 22}, {66, 106}, {38, 80}, {16, 80}});
        Sdf waves = Union(Arc({66, 64}, 22, 8, 40, 140), Arc({66, 64}, 42, 8, 40, 140));
        icons["Sound"] = Union(Grown(speaker, 3), waves);
    }
    {
        Sdf pedal = Turned(RoundBox({56, 64}, {24, 44}, 12), {56, 64}, -14);
        // Turned about the pedal's centre, not the grooves' own, by the same angle, so they stay
        // aligned with it.
        Sdf grooves = Turned(Union(Box({56, 46}, {14, 3.5f}), Union(Box({56, 62}, {14, 3.5f}), Box({56, 78}, {14, 3.5f}))), {56, 64}, -14);
        Sdf levels = Union(RoundBox({100, 98}, {6, 10}, 3), Union(RoundBox({100, 72}, {6, 10}, 3), RoundBox({100, 46}, {6, 10}, 3)));
        icons["Pedal"] = Union(Subtract(pedal, grooves), levels);
    }
}

// The guidance arrow's running chevrons: two per width, pointing along u, tiling sideways.
void RaceChevrons(SaveFn save) {
    Canvas k(128, 64);
    // The spacing of 64 is half the width, so the next tile's first chevron, at 160, continues the
    // rhythm. With its round ends a chevron spans x - 18 to x + 18, so the tile's edge cuts none.
    for (float x : {32.0f, 96.0f}) {
        Sdf chevron = Union(Segment({x - 12, 12}, {x + 12, 32}, 12), Segment({x + 12, 32}, {x - 12, 52}, 12));
        k.Fill(chevron, Flat(White()));
    }
    save(k, "Hud/RaceChevrons");
}

// Each painter starts on blank canvases of its own, so their order affects only the order of the
// save calls. A missing icon throws partway, after the pictures before it have already been handed
// to save.
void PaintDrivingPictures(const std::map<std::string, Sdf>& icons, SaveFn save) {
    SteeringArrows(save);
    GasPedals(save);
    BrakePedal(save);
    Handbrake(save);
    NitroButton(icons, save);
    SteeringWheel(save);
    Joystick(save);
    MiniMapFrame(save);
    Markers(icons, save);
    Glows(save);
    Glitches(save);
    RaceChevrons(save);
}

} // namespace uiart
