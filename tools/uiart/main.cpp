// citydrive-uiart FOLDER: paints the UI's sprites (panels, buttons, icons, the upgrade pictures,
// the splash, the driving view's controls and HUD, the missions' mode icons) as PNG files into FOLDER
// (assets/resources/UI). The same pictures on every run, so the committed files only change when
// this program does.
#include "tools/uiart/Canvas.h"
#include "tools/uiart/Driving.h"
#include "tools/uiart/Modes.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

namespace uiart {

// Converts the float pixels to tightly packed 8-bit RGBA, hence the row stride of w_ * 4 bytes,
// and returns false when the PNG cannot be written. The target folder must already exist; the free
// Save below creates it first.
bool Canvas::Save(const std::string& path) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        // The clamp has to come before the cast: 1.4 would become 357, which wraps to 101 in a
        // byte, where the clamp gives 255. lround rounds to nearest, so 0.5 becomes 128.
        auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        bytes[i * 4 + 0] = q(c.r);
        bytes[i * 4 + 1] = q(c.g);
        bytes[i * 4 + 2] = q(c.b);
        bytes[i * 4 + 3] = q(c.a);
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

} // namespace uiart

using namespace uiart;
namespace fs = std::filesystem;

namespace {

// Set once in main before the first picture is saved. SaveFn is a plain function pointer and
// cannot carry a folder or counters along, so these live at file scope.
fs::path g_out;
// Both count calls to Save, not distinct names. g_written goes into the closing message and
// g_failed decides the exit code.
int g_written = 0, g_failed = 0;

// Name is relative to g_out, without extension, and may hold a subfolder: "Icons/Car" becomes
// FOLDER/Icons/Car.png, with Icons created on first use. It is also the SaveFn handed to the
// driving and mode painters, so their pictures are counted here too.
void Save(const Canvas& c, const std::string& name) {
    fs::path file = g_out / (name + ".png");
    fs::create_directories(file.parent_path());
    if (c.Save(file.string()))
        ++g_written;
    else {
        // A failed write is reported and counted, and the run goes on with the next picture.
        std::fprintf(stderr, "citydrive-uiart: cannot write %s\n", file.c_str());
        ++g_failed;
    }
}

// ---- Panels and buttons: white, tinted by the layout; 128 x 128, sliced at a quarter. ----

void Panels() {
    // A quarter of 128 is 32, so a corner radius of 30 fits inside the corner slices and the
    // stretched middle holds straight edges alone. A radius above 32 would smear the curve when a
    // panel is resized.
    const float s = 128, r = 30;
    const P c{64, 64}, half{64, 64};
    {
        Canvas k(128, 128);
        k.Fill(RoundBox(c, half, r), Flat(White()));
        Save(k, "RoundRect");
    }
    {
        // A button face: lighter at the top, a thin highlight under the top edge.
        Canvas k(128, 128);
        k.Fill(RoundBox(c, half, r), Vertical(White(), {0.72f, 0.72f, 0.72f, 1}, 0, s));
        // The bar covers y 3 to 9, well within the 32-pixel top slice, so a taller button does not
        // thicken it. Intersecting with the inset face makes its ends follow the rounded corners.
        k.Fill(Intersect(RoundBox(c, {half.x - 3, half.y - 3}, r - 3), Box({64, 6}, {60, 3})), Flat(White(0.55f)), 1.5f);
        Save(k, "Button");
    }
    {
        Canvas k(128, 128);
        // Inset by 3 to leave room for a 5 wide stroke at the picture's border. The radius shrinks
        // by the same 3, which keeps the corners concentric with RoundRect's.
        k.Fill(Outline(RoundBox(c, {half.x - 3, half.y - 3}, r - 3), 5), Flat(White()));
        Save(k, "RoundRectOutline");
    }
    {
        // A panel: a faint top-to-bottom shade and a light rim.
        Canvas k(128, 128);
        k.Fill(RoundBox(c, half, r), Vertical(White(), {0.82f, 0.82f, 0.86f, 1}, 0, s));
        // Components above 1 make the rim brighter than white before its 0.35 alpha is applied;
        // Canvas::Save limits the stored result to 255.
        k.Fill(Outline(RoundBox(c, {half.x - 1.5f, half.y - 1.5f}, r - 1.5f), 2.5f), Flat({1.4f, 1.4f, 1.5f, 0.35f}));
        Save(k, "Panel");
    }
    {
        // A soft shadow to lie under panels and buttons.
        Canvas k(128, 128);
        // The rectangle covers 24 to 104, which leaves 24 pixels on each side for the soft edge to
        // fade out.
        k.Fill(RoundBox(c, {40, 40}, 22), Flat({0, 0, 0, 0.55f}), 34);
        Save(k, "Shadow");
    }
    {
        Canvas k(128, 128);
        k.Fill(Circle(c, 64), Flat(White()));
        Save(k, "Circle");
    }
    {
        Canvas k(128, 128);
        k.Fill(Ring(c, 58, 8), Flat(White()));
        Save(k, "Ring");
    }
    {
        Canvas k(128, 128);
        // Both ends are white and just the alpha falls, reaching zero at the circle's edge, so no
        // rim shows and a tint keeps its hue.
        k.Fill(Circle(c, 64), Radial(White(), White(0), c, 64));
        Save(k, "Glow");
    }
    {
        // The shine laid over colour swatches.
        Canvas k(128, 128);
        // The box keeps the upper half, y 0 to 64, the same span the fade runs over, so the shine
        // ends at the middle of the swatch with 0.05 alpha left.
        k.Fill(Intersect(RoundBox(c, half, r), Box({64, 32}, {64, 32})), Vertical(White(0.5f), White(0.05f), 0, 64));
        k.Fill(Outline(RoundBox(c, {half.x - 2, half.y - 2}, r - 2), 3), Flat(White(0.35f)));
        Save(k, "SwatchGloss");
    }
    {
        Canvas k(16, 256);
        // y grows downwards, so this one is clear at the top and solid at the bottom; GradientDown
        // is the reverse. The colour does not vary across, so 16 pixels of width are enough.
        k.Fill(Box({8, 128}, {8, 128}), Vertical(White(0), White(), 0, 256));
        Save(k, "GradientUp");
        Canvas d(16, 256);
        d.Fill(Box({8, 128}, {8, 128}), Vertical(White(), White(0), 0, 256));
        Save(d, "GradientDown");
    }
    {
        Canvas k(256, 256);
        P m{128, 128};
        k.Fill(Box(m, {128, 128}), [=](P p) {
            // 181 is about 128 times the square root of 2, the distance from centre to corner, so
            // d is 1 in the corners. The picture stays clear up to 0.45, about 81 pixels out. The
            // middle of a side has d = 0.71 and gets about 0.40 alpha, a corner 0.85.
            float d = Length(p - m) / 181.0f;
            return Color{0, 0, 0, std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f) * 0.85f};
        });
        Save(k, "Vignette");
    }
    {
        // The loading spinner: a ring with a bright head and a fading tail.
        Canvas k(128, 128);
        k.Fill(Ring(c, 50, 10), Flat(White(0.12f)));
        k.Fill(Arc(c, 50, 10, 0, 270), [=](P p) {
            P d = p - c;
            // Swapping the arguments and negating y gives degrees clockwise from straight up, the
            // same measure Arc uses. atan2 returns negative values for the left half, so 360 is
            // added there: a point directly left gives -90, then 270, which is the full-alpha
            // head, while one directly right gives 90 and a third of the alpha.
            float ang = std::atan2(d.x, -d.y) * 180.0f / 3.14159265f;
            if (ang < 0) ang += 360.0f;
            return White(std::clamp(ang / 270.0f, 0.0f, 1.0f));
        });
        Save(k, "Spinner");
    }
}

// ---- Icons: white on transparent, 128 x 128. ----

Sdf Chevron(bool left, float w = 16) {
    // The two sets mirror each other about x = 64 (80 with 48, 42 with 86), so change them in
    // pairs.
    float x0 = left ? 80 : 48, x1 = left ? 42 : 86;
    return Union(Segment({x0, 26}, {x1, 64}, w), Segment({x1, 64}, {x0, 102}, w));
}

// Drawn on the 128 grid, then moved by o and scaled by k. The helper at converts points only, so
// each radius and half size must be multiplied by k separately.
Sdf CarSide(P o = {0, 0}, float k = 1) {
    auto at = [&](float x, float y) { return P{o.x + x * k, o.y + y * k}; };
    Sdf body = RoundBox(at(64, 76), {54 * k, 15 * k}, 11 * k);
    Sdf cabin = Polygon({at(30, 66), at(46, 42), at(84, 42), at(104, 66)});
    Sdf glass = Union(Polygon({at(40, 63), at(51, 48), at(62, 48), at(62, 63)}),
                      Polygon({at(68, 63), at(68, 48), at(81, 48), at(94, 63)}));
    Sdf shape = Subtract(Union(body, cabin), glass);
    // The arches are cut before the wheels are added; the other way round, the cut would remove
    // the wheels as well. Radius 17 against 12 leaves a 5-unit gap around each wheel.
    shape = Subtract(shape, Union(Circle(at(36, 92), 17 * k), Circle(at(92, 92), 17 * k)));
    return Union(shape, Union(Circle(at(36, 92), 12 * k), Circle(at(92, 92), 12 * k)));
}

// All sizes are fractions of r, so the wheel keeps its proportions at any radius.
Sdf WheelIcon(P c, float r) {
    Sdf tyre = Ring(c, r * 0.82f, r * 0.36f);
    Sdf rim = Ring(c, r * 0.5f, r * 0.1f);
    Sdf shape = Union(tyre, Union(rim, Circle(c, r * 0.14f)));
    for (int i = 0; i < 5; ++i) {
        // Five spokes 72 degrees apart, the first pointing straight up. Each ends at r * 0.5, the
        // radius of the rim ring, so it meets the rim.
        float a = float(i) * 72.0f * 3.14159265f / 180.0f;
        shape = Union(shape, Segment(c, {c.x + std::sin(a) * r * 0.5f, c.y - std::cos(a) * r * 0.5f}, r * 0.12f));
    }
    return shape;
}

// The keys serve twice: SaveIcons uses them as file names, and other painters look shapes up with
// at(), which throws for a name that is not there. Renaming a key therefore means changing those
// lookups too.
std::map<std::string, Sdf> Icons() {
    std::map<std::string, Sdf> icons;
    const P c{64, 64};
    icons["ArrowLeft"] = Chevron(true);
    icons["ArrowRight"] = Chevron(false);
    icons["Back"] = Union(Union(Segment({58, 30}, {24, 64}, 14), Segment({24, 64}, {58, 98}, 14)),
                          Segment({28, 64}, {104, 64}, 14));
    icons["Plus"] = Union(Segment({64, 24}, {64, 104}, 18), Segment({24, 64}, {104, 64}, 18));
    icons["Close"] = Union(Segment({32, 32}, {96, 96}, 16), Segment({96, 32}, {32, 96}, 16));
    icons["Check"] = Union(Segment({26, 66}, {52, 92}, 17), Segment({52, 92}, {102, 36}, 17));
    {
        Sdf body = RoundBox({64, 84}, {36, 30}, 9);
        // An arc from 270 to 90 passes through 0 and so forms the top half. The legs start at its
        // ends, 64 - 22 and 64 + 22, and reach y 66, past the body's top at 54, so no gap shows.
        Sdf shackle = Union(Arc({64, 50}, 22, 12, 270, 90), Union(Segment({42, 50}, {42, 66}, 12), Segment({86, 50}, {86, 66}, 12)));
        Sdf hole = Union(Circle({64, 80}, 8), Box({64, 92}, {3.5f, 9}));
        icons["Lock"] = Subtract(Union(body, shackle), hole);
    }
    icons["Car"] = CarSide();
    {
        Sdf handle = Segment({34, 96}, {78, 52}, 18);
        // The circle forms the throat of the jaw and the box opens it towards the upper right: its
        // far corner (112, 16) is about 37 from the head's centre, beyond the radius of 26.
        Sdf head = Subtract(Circle({86, 42}, 26), Union(Circle({96, 32}, 13), Box({102, 26}, {10, 10})));
        icons["Modify"] = Union(handle, Turned(head, {86, 42}, 0));
    }
    {
        Sdf ring = Ring(c, 44, 13);
        Sdf hub = Circle(c, 13);
        Sdf spokes = Union(Segment({22, 62}, {106, 62}, 12), Segment(c, {64, 104}, 12));
        icons["Drive"] = Union(ring, Union(hub, spokes));
        // Same shape under a second name, so two files are written. PartPictures looks up
        // "Handling", and a later change to "Drive" would not carry over to this copy.
        icons["Handling"] = icons["Drive"];
    }
    {
        Sdf bag = RoundBox({64, 80}, {40, 34}, 8);
        Sdf handle = Union(Arc({64, 46}, 18, 10, 270, 90), Union(Segment({46, 46}, {46, 56}, 10), Segment({82, 46}, {82, 56}, 10)));
        icons["Shop"] = Subtract(Union(bag, handle), Union(Circle({50, 62}, 5), Circle({78, 62}, 5)));
    }
    {
        Sdf body = RoundBox({54, 64}, {38, 28}, 9);
        Sdf lens = Polygon({{92, 64}, {116, 44}, {116, 84}});
        icons["Video"] = Subtract(Union(body, lens), Polygon({{44, 50}, {44, 78}, {68, 64}}));
    }
    {
        // From 240 through the top to 120 is a sweep of 240 degrees, leaving the gap at the bottom
        // of the dial.
        Sdf dial = Arc({64, 72}, 44, 13, 240, 120);
        Sdf needle = Union(Segment({64, 72}, {92, 42}, 10), Circle({64, 72}, 11));
        icons["Tuning"] = Union(dial, needle);
    }
    {
        // Speed: an arrow with trailing lines.
        Sdf arrow = Union(Segment({56, 30}, {92, 64}, 16), Segment({92, 64}, {56, 98}, 16));
        Sdf lines = Union(Segment({16, 46}, {50, 46}, 10), Union(Segment({26, 64}, {72, 64}, 10), Segment({16, 82}, {50, 82}, 10)));
        icons["Speed"] = Union(arrow, lines);
    }
    {
        Sdf disc = Subtract(Circle({58, 68}, 42), Circle({58, 68}, 12));
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * 45.0f * 3.14159265f / 180.0f;
            // The hole centres lie at radius 27, midway between the hub opening at 12 and the rim
            // at 42.
            disc = Subtract(disc, Circle({58 + std::sin(a) * 27, 68 - std::cos(a) * 27}, 4.5f));
        }
        Sdf caliper = Arc({58, 68}, 48, 16, 20, 100);
        icons["Brake"] = Union(disc, caliper);
    }
    {
        Sdf bottle = RoundBox({64, 80}, {22, 38}, 14);
        Sdf neck = Box({64, 36}, {9, 9});
        Sdf valve = Union(Box({64, 24}, {16, 5}), Box({82, 24}, {5, 9}));
        // As wide as the bottle (x 42 to 86), so subtracting it cuts right through and leaves a
        // clear stripe.
        Sdf band = Box({64, 70}, {22, 5});
        icons["Nitro"] = Subtract(Union(bottle, Union(neck, valve)), band);
    }
    {
        Sdf chip = Subtract(RoundBox(c, {32, 32}, 6), Outline(Box(c, {15, 15}), 5));
        for (int i = 0; i < 4; ++i) {
            // Gives offsets -21, -7, 7 and 21, centred on the chip. The pins end 2 units short of
            // its body, so they read as separate pieces.
            float o = -21.0f + float(i) * 14.0f;
            chip = Union(chip, Union(Box({64 + o, 22}, {3.5f, 8}), Box({64 + o, 106}, {3.5f, 8})));
            chip = Union(chip, Union(Box({22, 64 + o}, {8, 3.5f}), Box({106, 64 + o}, {8, 3.5f})));
        }
        icons["Ecu"] = chip;
    }
    {
        Sdf can = RoundBox({54, 82}, {22, 32}, 7);
        Sdf cap = RoundBox({54, 42}, {14, 9}, 3);
        Sdf nozzle = Box({54, 29}, {5, 5});
        Sdf spray = Union(Circle({88, 28}, 5), Union(Circle({100, 40}, 5), Union(Circle({104, 22}, 4), Circle({112, 34}, 3.5f))));
        icons["Paint"] = Union(Union(can, cap), Union(nozzle, spray));
    }
    {
        Sdf frame = RoundBox(c, {44, 44}, 12);
        // A zero-size box gives Union something to start from. It sits at the centre, which the
        // middle stripe covers anyway, so it adds nothing visible.
        Sdf stripes = Box(c, {0, 0});
        for (int i = -3; i <= 3; ++i) {
            float o = float(i) * 24.0f;
            stripes = Union(stripes, Segment({20 + o, 108}, {108 + o, 20}, 9));
        }
        // The stripes run past the frame on purpose of coverage, and the intersection trims them
        // to its rounded outline.
        icons["Skin"] = Union(Outline(frame, 9), Intersect(frame, stripes));
    }
    icons["Wheel"] = WheelIcon(c, 52);
    {
        Sdf left = Turned(RoundBox({40, 60}, {13, 36}, 9), {40, 60}, -12);
        Sdf right = Turned(RoundBox({88, 60}, {13, 36}, 9), {88, 60}, 12);
        Sdf axle = Segment({40, 62}, {88, 62}, 8);
        Sdf ground = Segment({14, 106}, {114, 106}, 7);
        icons["Camber"] = Union(Union(left, right), Union(axle, ground));
    }
    {
        Sdf blade = Polygon({{12, 42}, {116, 30}, {118, 46}, {14, 56}});
        Sdf struts = Union(Segment({44, 50}, {40, 96}, 11), Segment({86, 44}, {88, 96}, 11));
        Sdf base = Segment({20, 100}, {108, 100}, 9);
        icons["Spoiler"] = Union(blade, Union(struts, base));
    }
    // The car is shrunk and raised so its wheels end near y 84, leaving a gap above the light
    // strip, which starts at 107.
    icons["Neon"] = Union(CarSide({4, -14}, 0.94f), RoundBox({64, 112}, {50, 5}, 5));
    {
        Sdf glass = Polygon({{20, 92}, {44, 36}, {104, 36}, {110, 92}});
        Sdf glare = Intersect(glass, Union(Segment({52, 92}, {84, 36}, 8), Segment({70, 92}, {96, 44}, 4)));
        icons["Window"] = Union(Outline(glass, 9), glare);
    }
    {
        Sdf cloud = Union(Circle({44, 72}, 22), Union(Circle({70, 58}, 28), Circle({92, 76}, 20)));
        cloud = Union(cloud, RoundBox({66, 86}, {42, 12}, 12));
        icons["Smoke"] = Union(cloud, Union(Circle({24, 100}, 7), Circle({12, 86}, 5)));
    }
    {
        Sdf plate = Outline(RoundBox(c, {54, 28}, 9), 8);
        Sdf text = Union(Box({40, 64}, {9, 11}), Union(Box({64, 64}, {9, 11}), Box({88, 64}, {9, 11})));
        icons["Plate"] = Union(plate, text);
    }
    {
        Sdf shield = Polygon({{64, 14}, {108, 30}, {102, 76}, {64, 114}, {26, 76}, {20, 30}});
        icons["Police"] = Subtract(shield, Star({64, 62}, 26));
    }
    icons["Star"] = Star(c, 54);
    {
        // A speech bubble with three dots: the phone's messages.
        Sdf bubble = Union(RoundBox({64, 56}, {48, 34}, 18), Polygon({{34, 78}, {58, 86}, {26, 110}}));
        Sdf dots = Union(Circle({42, 56}, 8), Union(Circle({64, 56}, 8), Circle({86, 56}, 8)));
        icons["Chat"] = Subtract(bubble, dots);
    }
    return icons;
}

// Writes whatever the map holds, so the driving icons must have been added before this runs.
void SaveIcons(const std::map<std::string, Sdf>& icons) {
    for (const auto& [name, shape] : icons) {
        Canvas k(128, 128);
        k.Fill(shape, Flat(White()));
        Save(k, "Icons/" + name);
    }
}

// ---- Coloured pictures. ----

void Coin() {
    for (int size : {64, 128}) {
        Canvas k(size, size);
        // Both sizes are drawn from the same 128-unit design rather than one being shrunk, so
        // every length must carry s: the rim radius 58 becomes 29 in the small coin.
        float s = float(size) / 128.0f;
        P c{64 * s, 64 * s};
        // The same disc in a darker colour, 4 units lower, shows as the coin's thickness. It ends
        // at y 126, still inside the picture.
        k.Fill(Circle({c.x, c.y + 4 * s}, 58 * s), Flat(Rgb(0x9A5B00)));
        k.Fill(Circle(c, 58 * s), Radial(Rgb(0xFFE37A), Rgb(0xF2A51C), {c.x - 18 * s, c.y - 22 * s}, 80 * s));
        k.Fill(Ring(c, 45 * s, 5 * s), Flat(Rgb(0xD88A0E)));
        k.Fill(Star(c, 28 * s, 0.5f), Flat(Rgb(0xE2940F)));
        // A slightly smaller, lighter star shifted up and left leaves a sliver of the darker one
        // visible, which makes it look raised.
        k.Fill(Star({c.x - 1.5f * s, c.y - 2 * s}, 26 * s, 0.5f), Flat(Rgb(0xFFF2B0)));
        Save(k, size == 64 ? "CoinSmall" : "Coin");
    }
}

void TickBadge() {
    Canvas k(128, 128);
    P c{64, 64};
    k.Fill(Circle({64, 68}, 56), Flat({0, 0, 0, 0.35f}), 6);
    k.Fill(Circle(c, 54), Radial(Rgb(0x63F59A), Rgb(0x16B450), {50, 44}, 80));
    k.Fill(Ring(c, 51, 5), Flat(White(0.85f)));
    k.Fill(Union(Segment({36, 66}, {56, 86}, 14), Segment({56, 86}, {94, 44}, 14)), Flat(White()));
    Save(k, "TickBadge");
}

// The phone's contact pictures and the companions' profiles: a head and shoulders on a round
// badge (y grows downwards); the offender wears a mask over the eyes.
void ContactPicture(const std::string& name, Color badge, Color skin, Color hair, Color shirt, bool longHair, bool masked = false) {
    // Painted from back to front: badge, long hair, shoulders, neck, face, fringe, mask. Later
    // fills cover earlier ones, so the order matters.
    Canvas k(128, 128);
    P c{64, 64};
    Sdf round = Circle(c, 62);
    k.Fill(round, Radial(Mix(badge, White(), 0.25f), badge, {48, 40}, 90));
    // Has to come before the face. It spans x 32 to 96 and the face 42 to 86, so 10 pixels of hair
    // remain on each side.
    if (longHair) k.Fill(Intersect(RoundBox({64, 62}, {32, 34}, 14), round), Flat(hair));
    // The circle's centre lies below the picture, so just its top, from y 88, shows as shoulders;
    // the intersection keeps them within the badge.
    k.Fill(Intersect(Circle({64, 138}, 50), round), Flat(shirt));
    k.Fill(RoundBox({64, 96}, {9, 12}, 4), Flat(Mix(skin, Rgb(0x000000), 0.12f)));
    k.Fill(RoundBox({64, 58}, {22, 27}, 20), Flat(skin));
    // The box ends at y 42, which cuts the circle to a straight fringe over a face that starts at
    // y 31.
    k.Fill(Intersect(Circle({64, 46}, 26), Box({64, 30}, {30, 12})), Flat(hair));
    // The eye holes are cut out of the mask, so the skin painted earlier shows through.
    if (masked) k.Fill(Subtract(RoundBox({64, 56}, {25, 8}, 6), Union(Circle({54, 56}, 4), Circle({74, 56}, 4))), Flat(Rgb(0x141418)));
    Save(k, "Contacts/" + name);
}

void ContactPictures() {
    ContactPicture("Mia", Rgb(0xEC7850), Rgb(0xF1C4A0), Rgb(0x46281E), Rgb(0x46281E), true);
    ContactPicture("Player", Rgb(0x3C82DC), Rgb(0xE0AC82), Rgb(0x1E1E23), Rgb(0x283246), false);
    ContactPicture("Leo", Rgb(0x3FA66B), Rgb(0xC68A62), Rgb(0x2A1A12), Rgb(0x2F5D8C), false);
    ContactPicture("Rex", Rgb(0x8E44C8), Rgb(0xF0C8A8), Rgb(0xD23C28), Rgb(0x1B1B1F), false);
    ContactPicture("Lisa", Rgb(0x32B478), Rgb(0xF3CDB0), Rgb(0xC8962D), Rgb(0x2D5A8C), true);
    ContactPicture("Offender", Rgb(0xC8283C), Rgb(0xD2A078), Rgb(0x28231E), Rgb(0x3C3C41), false, true);
}

// The milestone pictures: each kind's icon on a burst in its tier's colour, with tier stars.
void PartPictures(const std::map<std::string, Sdf>& icons) {
    // Each pair is the colour at the centre of the burst, then at its rim. The row number is the
    // tier and ends up in the file name, as in Parts/Speed0.
    const Color tiers[5][2] = {{Rgb(0x8E98A8), Rgb(0x2B3240)}, {Rgb(0xE39A5B), Rgb(0x4A2510)},
                               {Rgb(0xDDE6F0), Rgb(0x3A4A5E)}, {Rgb(0xFFD54A), Rgb(0x6B4300)},
                               {Rgb(0xD08CFF), Rgb(0x2C0F52)}};
    // Each name must be a key of the icon map, since at() throws otherwise.
    const char* kinds[] = {"Speed", "Brake", "Handling", "Nitro", "Ecu"};
    for (const char* kind : kinds)
        for (int tier = 0; tier < 5; ++tier) {
            Canvas k(256, 256);
            P c{128, 128};
            k.Fill(Circle(c, 124), Radial(tiers[tier][0], tiers[tier][1], {128, 110}, 140));
            for (int i = 0; i < 12; ++i) {
                float a = float(i) * 30.0f;
                Sdf ray = Turned(Polygon({{128, 128}, {116, 0}, {140, 0}}), c, a);
                k.Fill(Intersect(ray, Circle(c, 120)), Flat(White(0.10f)), 2);
            }
            k.Fill(Ring(c, 120, 8), Flat(White(0.7f)));
            const Sdf& icon = icons.at(kind);
            auto scaled = [&](P offset) {
                // Enlarges the 128-unit icon by 1.3 by mapping each pixel back to icon space. The
                // distance is multiplied by 1.3 again so it stays in picture pixels and soft edges
                // keep their width. The icon's middle lands near (127, 113), above centre, which
                // leaves room for the stars. The shape captures copies, so it stays valid after
                // the helper returns.
                return Sdf([=](P p) { return icon({(p.x - 44 - offset.x) / 1.3f, (p.y - 30 - offset.y) / 1.3f}) * 1.3f; });
            };
            k.Fill(scaled({0, 6}), Flat({0, 0, 0, 0.45f}), 6);
            k.Fill(scaled({0, 0}), Vertical(White(), {0.85f, 0.88f, 0.95f, 1}, 40, 200));
            for (int s = 0; s <= tier; ++s) {
                // Centres tier + 1 stars on x = 128, 30 apart: tier 2 puts them at 98, 128 and
                // 158.
                float x = 128 + (float(s) - float(tier) * 0.5f) * 30.0f;
                k.Fill(Star({x, 224}, 13), Flat(Rgb(0xFFE58A)));
            }
            Save(k, std::string("Parts/") + kind + std::to_string(tier));
        }
}

// Camber presets: the front axle above, the rear below, each tyre leaning by its angle.
void CamberPictures() {
    const float levels[3] = {0, 8, 18};
    for (int index = 0; index < 9; ++index) {
        // Counts in base 3, with the front as the high digit: index 5 gives front 8 and rear 18.
        // Reordering the levels changes what each numbered file shows.
        float front = levels[index / 3], rear = levels[index % 3];
        Canvas k(128, 128);
        for (int row = 0; row < 2; ++row) {
            float y = row == 0 ? 34.0f : 92.0f, angle = row == 0 ? front : rear;
            Sdf left = Turned(RoundBox({38, y}, {9, 22}, 6), {38, y}, angle);
            // The opposite sign mirrors the left tyre's lean.
            Sdf right = Turned(RoundBox({90, y}, {9, 22}, 6), {90, y}, -angle);
            k.Fill(Segment({38, y}, {90, y}, 5), Flat(White(0.55f)));
            k.Fill(Union(left, right), Flat(White()));
        }
        Save(k, "Camber/" + std::to_string(index));
    }
}

// The splash: a night road running to a glowing horizon, with streaks of light.
void Splash() {
    const int w = 960, h = 540;
    Canvas k(w, h);
    float horizon = 300;
    k.Fill(Box({480, 270}, {480, 270}), Vertical(Rgb(0x070B18), Rgb(0x23124A), 0, horizon));
    k.Fill(Box({480, 420}, {480, 120}), Vertical(Rgb(0x150A2C), Rgb(0x04060C), horizon, h));
    // The glows go on before the skyline, so the buildings stand as dark shapes against them.
    k.Fill(Circle({480, horizon}, 420), Radial(Rgb(0xFF6A3D, 0.55f), Rgb(0xFF6A3D, 0), {480, horizon}, 420));
    k.Fill(Circle({480, horizon}, 160), Radial(Rgb(0xFFC38A, 0.7f), Rgb(0xFF8A4D, 0), {480, horizon}, 160));
    // City skyline.
    uint32_t seed = 12345;
    // A fixed seed and 32-bit wraparound give the same sequence on each run. The top 24 bits fit a
    // float exactly, so the result lies from 0 up to but not including 1. Skyline and streaks draw
    // from one sequence: adding or moving a call changes everything painted after it.
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (float x = 0; x < w; x += 18 + rnd() * 22) {
        // Heights shrink away from the centre: up to 110 at x = 480 but about 48 at x = 0. Each
        // variable makes its own rnd call in declaration order; two calls within one argument list
        // would have no fixed order.
        float bw = 14 + rnd() * 30, bh = 20 + rnd() * 90 * (1.0f - std::fabs(x - 480) / 700.0f);
        k.Fill(Box({x + bw * 0.5f, horizon - bh * 0.5f}, {bw * 0.5f, bh * 0.5f}), Flat(Rgb(0x0D0A22, 0.92f)));
    }
    // The road and its lane marks.
    k.Fill(Polygon({{450, horizon}, {510, horizon}, {900, 540}, {60, 540}}), Vertical(Rgb(0x1A1630), Rgb(0x0B0A14), horizon, h));
    for (int i = 0; i < 9; ++i) {
        float t0 = float(i) / 9.0f, t1 = t0 + 0.05f;
        // Squaring t mimics perspective, bunching the marks at the horizon and stretching them
        // towards the viewer: the first is under 1 pixel tall, while the last runs from about y
        // 490 to 512.
        auto y = [&](float t) { return horizon + (h - horizon) * t * t; };
        float w0 = 2 + 10 * t0 * t0, w1 = 2 + 10 * t1 * t1;
        k.Fill(Polygon({{480 - w0 * 0.5f, y(t0)}, {480 + w0 * 0.5f, y(t0)}, {480 + w1 * 0.5f, y(t1)}, {480 - w1 * 0.5f, y(t1)}}),
               Flat(Rgb(0xFFD27A, 0.8f)));
    }
    // The glowing edges lie just inside the road's sides, by 2 pixels at the horizon and 10 at the
    // bottom.
    k.Fill(Segment({452, horizon}, {70, 540}, 5), Flat(Rgb(0x35E0FF, 0.8f)), 2);
    k.Fill(Segment({508, horizon}, {890, 540}, 5), Flat(Rgb(0xFF4FA8, 0.8f)), 2);
    // Light streaks.
    for (int i = 0; i < 14; ++i) {
        // Start heights of 40 to 260 plus a drop of at most 24 keep the streaks' centre lines
        // above the horizon at 300.
        float y = 40 + rnd() * 220, x = rnd() * w, len = 80 + rnd() * 220;
        Color col = i % 2 ? Rgb(0x35E0FF, 0.35f) : Rgb(0xFF8A3D, 0.3f);
        k.Fill(Segment({x, y}, {x + len, y + len * 0.08f}, 2 + rnd() * 3), Flat(col), 3);
    }
    Save(k, "SplashBackground");
}

// The icon the desktop shows for the game: the car in white on the splash's evening colours.
void AppIcon(const std::map<std::string, Sdf>& icons) {
    // The 128-unit car becomes 192 pixels wide, so an inset of 32 centres it.
    const float s = 256, scale = 1.5f, inset = (s - 128 * scale) / 2;
    Canvas k(256, 256);
    k.Fill(RoundBox({128, 128}, {124, 124}, 52), Vertical(Rgb(0x23124A), Rgb(0xFF6A3D), 0, s));
    const Sdf& car = icons.at("Car");
    // Maps the pixel back to the car's grid, then scales the distance up so that it is in picture
    // pixels again.
    k.Fill([&](P p) { return car({(p.x - inset) / scale, (p.y - inset) / scale}) * scale; }, Flat(White()));
    Save(k, "AppIcon");
}

} // namespace

// Exits with 2 for a wrong argument count, 1 if some picture could not be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: citydrive-uiart FOLDER   (writes the UI sprites, e.g. assets/resources/UI)\n");
        return 2;
    }
    // Must precede the first painter, since Save builds its paths from it.
    g_out = argv[1];
    Panels();
    auto icons = Icons();
    // Has to run before SaveIcons, or the driving icons get no files, and before PaintModeIcons,
    // which looks up "Flag", a name Icons() does not define.
    AddDrivingIcons(icons);
    SaveIcons(icons);
    Coin();
    TickBadge();
    ContactPictures();
    PartPictures(icons);
    CamberPictures();
    Splash();
    PaintDrivingPictures(icons, Save);
    PaintModeIcons(icons, Save);
    AppIcon(icons);
    std::printf("citydrive-uiart: %d pictures in %s\n", g_written, g_out.c_str());
    return g_failed ? 1 : 0;
}
