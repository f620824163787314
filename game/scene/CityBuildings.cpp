/*
 * Turns each building record into walls, windows, doors and a roof, written straight into the
 * merged meshes of the tile under its centre. AddBuildings looks up the Style and makes a
 * short-lived BuildingPainter, whose Paint draws the four faces, then the roof, then adds one
 * collision box. Faces near a road get doors or shop fronts. Nothing is drawn from a random
 * generator: colours, lit windows and rooftop units follow from the variant and the building's
 * index, so the same city data gives the same look on each run.
 */
#include "game/scene/CityBuildings.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/CityTiles.h"
#include "game/world/RoadSurface.h"

#include "engine/assets/MeshBuilder.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

using namespace engine;

namespace {

// Lengths are in metres. Styles() fills the fields by position, so a new or moved field means
// changing each entry there. Both colour lists need at least one entry, because the painter takes
// an index modulo their size.
struct Style {
    float storey;       // floor to floor
    float sill;         // window band bottom above its floor
    float window;       // window band height
    float bay;          // width of one window
    bool pitchedRoof;
    bool shopFront;     // a glazed ground floor with an awning on street sides
    std::vector<Vec4> walls, roofs;
};

Vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Built on the first call and kept for the whole run, so painters can hold references into it. The
// "apartment" entry must stay, as AddBuildings falls back on it for unknown styles.
const std::map<std::string, Style>& Styles() {
    static const std::map<std::string, Style> styles = {
        {"house", {3.0f, 0.9f, 1.4f, 3.2f, true, false,
                   {Rgb(0.93f, 0.88f, 0.78f), Rgb(0.95f, 0.94f, 0.91f), Rgb(0.95f, 0.87f, 0.68f), Rgb(0.78f, 0.84f, 0.86f), Rgb(0.74f, 0.47f, 0.38f)},
                   {Rgb(0.6f, 0.29f, 0.21f), Rgb(0.32f, 0.33f, 0.36f), Rgb(0.46f, 0.33f, 0.26f), Rgb(0.55f, 0.26f, 0.2f)}}},
        {"apartment", {3.0f, 0.8f, 1.5f, 2.8f, false, false,
                       {Rgb(0.9f, 0.87f, 0.82f), Rgb(0.8f, 0.78f, 0.74f), Rgb(0.88f, 0.73f, 0.6f), Rgb(0.72f, 0.77f, 0.81f), Rgb(0.94f, 0.93f, 0.9f)},
                       {Rgb(0.46f, 0.46f, 0.47f), Rgb(0.52f, 0.5f, 0.48f)}}},
        {"office", {3.6f, 0.7f, 2.3f, 1.8f, false, false,
                    {Rgb(0.72f, 0.74f, 0.76f), Rgb(0.58f, 0.63f, 0.69f), Rgb(0.84f, 0.82f, 0.78f), Rgb(0.66f, 0.66f, 0.64f)},
                    {Rgb(0.42f, 0.43f, 0.45f)}}},
        {"tower", {3.8f, 0.35f, 3.1f, 1.6f, false, false,
                   {Rgb(0.5f, 0.6f, 0.7f), Rgb(0.64f, 0.68f, 0.72f), Rgb(0.4f, 0.47f, 0.55f), Rgb(0.7f, 0.72f, 0.7f)},
                   {Rgb(0.38f, 0.4f, 0.42f)}}},
        {"shop", {3.2f, 0.8f, 1.5f, 2.6f, false, true,
                  {Rgb(0.88f, 0.56f, 0.4f), Rgb(0.46f, 0.63f, 0.72f), Rgb(0.92f, 0.82f, 0.55f), Rgb(0.74f, 0.74f, 0.76f), Rgb(0.62f, 0.72f, 0.56f)},
                  {Rgb(0.45f, 0.45f, 0.46f)}}},
        {"industrial", {6.0f, 3.6f, 1.3f, 4.0f, false, false,
                        {Rgb(0.62f, 0.66f, 0.7f), Rgb(0.76f, 0.73f, 0.66f), Rgb(0.55f, 0.58f, 0.55f)},
                        {Rgb(0.5f, 0.52f, 0.54f)}}},
        {"warehouse", {8.0f, 5.0f, 1.2f, 5.0f, false, false,
                       {Rgb(0.8f, 0.74f, 0.62f), Rgb(0.44f, 0.54f, 0.64f), Rgb(0.7f, 0.36f, 0.3f), Rgb(0.7f, 0.7f, 0.68f)},
                       {Rgb(0.55f, 0.55f, 0.56f)}}},
        {"station", {6.0f, 1.2f, 3.8f, 4.0f, false, false, {Rgb(0.68f, 0.44f, 0.33f)}, {Rgb(0.36f, 0.38f, 0.4f)}}},
        {"garage", {4.0f, 2.4f, 1.0f, 3.0f, false, false, {Rgb(0.3f, 0.32f, 0.36f)}, {Rgb(0.85f, 0.42f, 0.12f)}}},
    };
    return styles;
}

// Mixes two numbers into a repeatable value from 0 to 1, both ends included, with 65536 possible
// steps. Changing the mixing changes which windows are lit and where rooftop units stand.
float Hash01(uint32_t a, uint32_t b) {
    uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

const Vec4 kDoor = Rgb(0.28f, 0.22f, 0.18f);
const Vec4 kGarageDoor = Rgb(0.85f, 0.42f, 0.12f);
constexpr float kWindowLift = 0.04f; // window bands stand off the wall
// Larger than kWindowLift, so a pane lies 6 cm in front of its band and the two surfaces don't
// flicker against each other.
constexpr float kPaneLift = 0.1f;    // lit panes stand off their band
// Walls, roofs and doors take their colour from the vertices: they sample one white texel of the
// window texture (its frame), so they draw in one call with the window bands.
constexpr std::array<Vec2, 4> kPlain = {Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f)};

// Gives a built shape the same single texture point as kPlain; its other data is left alone.
MeshData Plain(MeshData shape) {
    for (Vec2& uv : shape.uvs) uv = Vec2(0.0f);
    return shape;
}
constexpr float kLitShare = 0.35f;   // of the windows, the ones lit at night
// The frame of one bay in the window texture (CityMaterials: 64 pixels, the pane from 10 to 54
// across and from 6 to 58 down).
constexpr float kBayFrameSide = 10.0f / 64.0f, kBayFrameEdge = 6.0f / 64.0f;

// Puts one building into its tile.
class BuildingPainter {
public:
    // b.height includes the roof. A house 10 by 8 m and 7 m high gets a rise of min(8 * 0.5 *
    // 0.58, 7 * 0.4) = 2.32 m, which leaves walls of 4.68 m; the second limit keeps a low, wide
    // house from being mostly roof. Adding the index to the roof choice lets buildings of one
    // variant differ in roof colour.
    BuildingPainter(const BuildingData& b, uint32_t index, const Style& style, CityTiles::Tile& tile)
        : b_(b), index_(index), style_(style), tile_(tile), turn_(AngleAxis(b.yaw, kUp)) {
        wall_ = style.walls[static_cast<std::size_t>(b.variant) % style.walls.size()];
        roof_ = style.roofs[static_cast<std::size_t>(b.variant + static_cast<int>(index)) % style.roofs.size()];
        const float shortSide = std::min(b.size.x, b.size.y);
        rise_ = style.pitchedRoof ? std::min(shortSide * 0.5f * 0.58f, b.height * 0.4f) : 0.0f;
        wallHeight_ = b.height - rise_;
    }

    void Paint(const RoadSurface& surface) {
        for (int face = 0; face < 4; ++face) Face(face, FacesStreet(face, surface));
        if (style_.pitchedRoof) PitchedRoof();
        else FlatRoof();
        // One box from the ground to the full height, ridge included. Awnings, overhanging eaves
        // and rooftop units have no collision of their own.
        AddBoxTriangles(tile_.buildingCollider, Vec3(b_.center.x, b_.height * 0.5f, b_.center.y),
                        Vec3(b_.size.x, b_.height, b_.size.y), b_.yaw);
    }

private:
    // Takes x and z from the building's centre before the yaw, but y from height 0, not from half
    // the building's height.
    Vec3 World(float x, float y, float z) const { return Vec3(b_.center.x, 0.0f, b_.center.y) + turn_ * Vec3(x, y, z); }

    // Face 0 looks along local +z, 1 along +x, 2 along -z, 3 along -x. Its width runs along `along`.
    struct FaceFrame {
        Vec3 normal, along;
        float width, depth; // depth: distance of the face from the centre
        Vec3 origin;        // the face's left end at ground level, seen from outside
    };
    // In all four cases the normal is up x along, so Panel's corners run the same way round on
    // each face. Keep that when changing a case. b_.size.y is the depth along local z, so faces 1
    // and 3 are that wide.
    FaceFrame Frame(int face) const {
        const float hx = b_.size.x * 0.5f, hz = b_.size.y * 0.5f;
        switch (face) {
        case 0: return {turn_ * Vec3(0, 0, 1), turn_ * Vec3(-1, 0, 0), b_.size.x, hz, World(hx, 0, hz)};
        case 1: return {turn_ * Vec3(1, 0, 0), turn_ * Vec3(0, 0, 1), b_.size.y, hx, World(hx, 0, -hz)};
        case 2: return {turn_ * Vec3(0, 0, -1), turn_ * Vec3(1, 0, 0), b_.size.x, hz, World(-hx, 0, -hz)};
        default: return {turn_ * Vec3(-1, 0, 0), turn_ * Vec3(0, 0, -1), b_.size.y, hx, World(-hx, 0, hz)};
        }
    }

    // Tests three points straight out from the middle of the face. A road that only passes near a
    // corner of the building does not count.
    bool FacesStreet(int face, const RoadSurface& surface) const {
        const FaceFrame f = Frame(face);
        const Vec3 centre = f.origin + f.along * (f.width * 0.5f);
        for (const float reach : {6.0f, 10.0f, 15.0f}) {
            const Vec3 p = centre + f.normal * reach;
            if (surface.Contains({p.x, p.z})) return true;
        }
        return false;
    }

    // A rectangle on a face from (u0, y0) to (u1, y1), `lift` off the wall.
    void Panel(const FaceFrame& f, int slot, float u0, float u1, float y0, float y1, float lift, const Vec4& color,
               const std::array<Vec2, 4>& uv) {
        const Vec3 out = f.normal * lift;
        auto at = [&](float u, float y) { return f.origin + f.along * u + Vec3(0, y, 0) + out; };
        // The corners run bottom left, bottom right, top right, top left, and `uv` has to follow
        // the same order.
        tile_.buildings.AddQuad(slot, {at(u0, y0), at(u1, y0), at(u1, y1), at(u0, y1)}, uv, f.normal, color);
    }

    // Draws the bare wall first and then lays the openings on it, each lifted slightly. Window
    // bands fill the face from the ground up, or from 4 m up above a shop front.
    void Face(int face, bool street) {
        const FaceFrame f = Frame(face);
        const float w = f.width;
        Panel(f, CityTiles::kFacade, 0, w, 0, wallHeight_, 0, wall_, kPlain);

        // Faces under about 5.3 m wide use 15% of their width as margin instead of 0.8 m, so
        // narrow ones keep room for windows. With less than 1 m left the face stays bare, without
        // a door too.
        const float margin = std::min(0.8f, w * 0.15f);
        const float span = w - 2.0f * margin;
        if (span < 1.0f) return;
        // A whole number of bays, so that no window is cut at the end of the band. A house face 10
        // m wide has a span of 8.4 m; 8.4 / 3.2 rounds to 3 bays, each stretched to fit at 2.8 m.
        const float bays = std::max(1.0f, std::round(span / style_.bay));
        int firstFloor = 0;
        if (street && style_.shopFront) {
            // A shop window over most of the ground floor, lit at night, and an awning above it.
            Panes(f, margin, w - margin, 0.3f, 3.0f, std::max(1.0f, std::round(span / 3.0f)), [](int) { return true; });
            Awning(f, margin, w - margin);
            firstFloor = 1;
        }
        if (street && b_.style == "garage") {
            Panel(f, CityTiles::kFacade, w * 0.5f - 4.0f, w * 0.5f + 4.0f, 0.0f, 4.2f, kWindowLift, kGarageDoor, kPlain);
        }
        const float floorsTop = wallHeight_ - 0.5f;
        for (int floor = firstFloor;; ++floor) {
            // With a shop front, floor 1 starts at 4 m whatever the storey height: 4 - 3.2 + 3.2 +
            // 0.8 puts the shop's first sill at 4.8 m, clear of the awning.
            const float y0 = (firstFloor ? 4.0f - style_.storey : 0.0f) + style_.storey * static_cast<float>(floor) + style_.sill;
            const float y1 = y0 + style_.window;
            // The only way out of the loop, so storey must be above zero. Apartment walls of 10 m
            // get bands from 0.8, 3.8 and 6.8 m; the fourth would end at 11.3 m, over the 9.5 m
            // limit.
            if (y1 > floorsTop) break;
            // The texture holds one bay, and u running from 0 to `bays` repeats it once per
            // window.
            Panel(f, CityTiles::kFacade, margin, w - margin, y0, y1, kWindowLift, wall_, {Vec2(0, 0), Vec2(bays, 0), Vec2(bays, 1), Vec2(0, 1)});
            // A separate seed for each building, face and floor: building 5, face 2, floor 3 gives
            // (20 + 2) * 64 + 3 = 1411. Floors from 64 up would share seeds with the next face.
            const uint32_t band = (index_ * 4u + static_cast<uint32_t>(face)) * 64u + static_cast<uint32_t>(floor);
            Panes(f, margin, w - margin, y0, y1, bays, [&](int bay) { return Hash01(band, static_cast<uint32_t>(bay)) < kLitShare; });
        }
        // Shops, garages and warehouses are left out because their street sides are handled by the
        // other branches. A building on a corner gets a door on each face that meets a street.
        if (street && !style_.shopFront && b_.style != "garage" && b_.style != "warehouse" && w > 5.0f) {
            const float door = b_.style == "industrial" ? 4.0f : 1.3f;
            const float height = b_.style == "industrial" ? 4.2f : 2.3f;
            Panel(f, CityTiles::kFacade, w * 0.5f - door * 0.5f, w * 0.5f + door * 0.5f, 0.0f, height, kWindowLift, kDoor,
                  kPlain);
        }
        // The 6 m gate ends at 5 m, just where the warehouse style's window band begins, and the
        // width test leaves over 3 m of wall on either side.
        if (b_.style == "warehouse" && street && w > 12.0f) {
            Panel(f, CityTiles::kFacade, w * 0.5f - 3.0f, w * 0.5f + 3.0f, 0.0f, 5.0f, kWindowLift, Rgb(0.5f, 0.52f, 0.54f),
                  kPlain);
        }
    }

    // The windows of a band that light up at night: the glass of each such bay on its own, in
    // front of the band, so that only the panes glow. By day they look like the band.
    template <class Lit> void Panes(const FaceFrame& f, float u0, float u1, float y0, float y1, float bays, Lit&& lit) {
        // `bays` must already be whole, since the loop truncates it. Position and texture are
        // cropped by the same frame fractions, so the pane covers exactly the glass drawn in the
        // band: in a bay 2.8 m wide it starts 0.4375 m in and is 1.925 m wide.
        const float bay = (u1 - u0) / bays, h = y1 - y0;
        const float side = kBayFrameSide, edge = kBayFrameEdge;
        for (int k = 0; k < static_cast<int>(bays); ++k) {
            if (!lit(k)) continue;
            const float a = u0 + bay * static_cast<float>(k);
            Panel(f, CityTiles::kLitWindows, a + bay * side, a + bay * (1.0f - side), y0 + h * edge, y1 - h * edge, kPaneLift,
                  wall_, {Vec2(side, edge), Vec2(1.0f - side, edge), Vec2(1.0f - side, 1.0f - edge), Vec2(side, 1.0f - edge)});
        }
    }

    // The cloth falls from 3.3 m at the wall to 2.8 m at its outer edge, 1.4 m out, and a front
    // strip hangs from there to 2.5 m.
    void Awning(const FaceFrame& f, float u0, float u1) {
        const float depth = 1.4f;
        const Vec3 a = f.origin + f.along * u0 + Vec3(0, 3.3f, 0), b = f.origin + f.along * u1 + Vec3(0, 3.3f, 0);
        const Vec3 out = f.normal * depth, drop(0, -0.5f, 0);
        // Two places on in the wall colours, so it stands out from the shop's own wall. The added
        // 0.2 brings alpha back to 1 after the darkening.
        const Vec4 colour = style_.walls[static_cast<std::size_t>(b_.variant + 2) % style_.walls.size()] * 0.8f + Vec4(0, 0, 0, 0.2f);
        // The sign of the cross product depends on the order of the edges, so the normal is
        // flipped if needed to point up.
        const Vec3 slope = SafeNormalize(glm::cross(b - a, out + drop));
        tile_.buildings.AddQuad(CityTiles::kFacade, {a, b, b + out + drop, a + out + drop}, kPlain, slope.y < 0 ? -slope : slope, colour);
        tile_.buildings.AddQuad(CityTiles::kFacade, {a + out + drop, b + out + drop, b + out + drop * 1.6f, a + out + drop * 1.6f}, kPlain,
                                f.normal, colour);
    }

    void FlatRoof() {
        const float hx = b_.size.x * 0.5f, hz = b_.size.y * 0.5f, y = wallHeight_;
        tile_.buildings.AddGroundPolygon(CityTiles::kFacade, {World(-hx, y, -hz), World(hx, y, -hz), World(hx, y, hz), World(-hx, y, hz)},
                                         0.0f, roof_);
        // A parapet and some rooftop plant on the larger roofs.
        if (b_.size.x * b_.size.y < 120.0f) return;
        const Mat4 place = glm::translate(Mat4(1.0f), Vec3(b_.center.x, 0, b_.center.y)) * glm::mat4_cast(turn_);
        const float t = 0.35f, lip = 0.6f;
        const Vec4 rim = wall_ * 0.85f + Vec4(0, 0, 0, 0.15f);
        for (int side = 0; side < 2; ++side) {
            const float s = side ? 1.0f : -1.0f;
            tile_.buildings.Add(CityTiles::kFacade, Plain(MeshBuilder::Box({b_.size.x, lip, t})),
                                glm::translate(place, Vec3(0, y + lip * 0.5f, s * (hz - t * 0.5f))), rim);
            // Shortened by the thickness of the two other rims, so the boxes meet at the corners
            // without overlapping.
            tile_.buildings.Add(CityTiles::kFacade, Plain(MeshBuilder::Box({t, lip, b_.size.y - 2 * t})),
                                glm::translate(place, Vec3(s * (hx - t * 0.5f), y + lip * 0.5f, 0)), rim);
        }
        const Vec4 plant = Rgb(0.62f, 0.63f, 0.64f);
        const int units = b_.height > 30.0f ? 2 : 1;
        for (int i = 0; i < units; ++i) {
            // Salts 11 and 17 give x and z separate values, and adding i does the same for the
            // second unit. On sides over 5 m the centre stays at least 2.5 m from the edge; a unit
            // is at most 4 m wide, so it clears the 0.35 m parapet.
            const float fx = (Hash01(index_, 11u + static_cast<uint32_t>(i)) - 0.5f) * (b_.size.x - 5.0f);
            const float fz = (Hash01(index_, 17u + static_cast<uint32_t>(i)) - 0.5f) * (b_.size.y - 5.0f);
            const Vec3 size(std::min(4.0f, b_.size.x * 0.3f), i == 0 ? 2.6f : 1.4f, std::min(3.5f, b_.size.y * 0.3f));
            tile_.buildings.Add(CityTiles::kFacade, Plain(MeshBuilder::Box(size)), glm::translate(place, Vec3(fx, y + size.y * 0.5f, fz)), plant);
        }
    }

    // A gable roof with its ridge along the longer side.
    void PitchedRoof() {
        const bool alongX = b_.size.x >= b_.size.y;
        const float hl = (alongX ? b_.size.x : b_.size.y) * 0.5f + 0.3f; // eaves overhang
        const float hw = (alongX ? b_.size.y : b_.size.x) * 0.5f + 0.3f;
        const float y = wallHeight_ - 0.2f, top = b_.height;
        // Lets the rest work in length, width and height, whichever local axis the ridge follows.
        auto at = [&](float l, float w, float h) { return alongX ? World(l, h, w) : World(w, h, l); };
        const Vec3 ridgeA = at(-hl, 0, top), ridgeB = at(hl, 0, top);
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 ea = at(-hl, side * hw, y), eb = at(hl, side * hw, y);
            Vec3 n = SafeNormalize(glm::cross(eb - ea, ridgeA - ea));
            // The cross product points down for one of the two slopes, so both are turned upwards
            // here.
            if (n.y < 0) n = -n;
            tile_.buildings.AddQuad(CityTiles::kFacade, {ea, eb, ridgeB, ridgeA}, kPlain, n, roof_);
        }
        // Gable ends in the wall colour.
        for (const float end : {-1.0f, 1.0f}) {
            // Takes the overhang off again, so the gable stands flush with the wall below it while
            // the roof juts out 0.3 m.
            const float l = end * (hl - 0.3f);
            const Vec3 a = at(l, -hw + 0.3f, wallHeight_), b = at(l, hw - 0.3f, wallHeight_), c = at(l, 0, top - 0.15f);
            const Vec3 n = alongX ? turn_ * Vec3(end, 0, 0) : turn_ * Vec3(0, 0, end);
            // A triangle passed as a quad: with the peak given twice, the second half has no area.
            tile_.buildings.AddQuad(CityTiles::kFacade, {a, b, c, c}, kPlain, n, wall_);
        }
    }

    // The painter copies none of these, so building, style and tile must outlive it. AddBuildings
    // creates and uses it within one statement.
    const BuildingData& b_;
    uint32_t index_;
    const Style& style_;
    CityTiles::Tile& tile_;
    Quat turn_;
    Vec4 wall_, roof_;
    float rise_ = 0.0f, wallHeight_ = 0.0f;
};

} // namespace

// The position in city.buildings feeds the roof colour, the lit windows and the rooftop units, so
// inserting or reordering buildings changes the look of those that shift.
void AddBuildings(const CityData& city, const RoadSurface& surface, CityTiles& tiles) {
    const auto& styles = Styles();
    for (std::size_t i = 0; i < city.buildings.size(); ++i) {
        const BuildingData& b = city.buildings[i];
        auto it = styles.find(b.style);
        // A building with an unknown style gets apartment measures and colours, but the painter
        // still compares its own style name when it picks doors and gates, so it gets the ordinary
        // door.
        const Style& style = it != styles.end() ? it->second : styles.at("apartment");
        // The centre alone picks the tile; a building that crosses a tile's edge is still drawn
        // whole in that one.
        BuildingPainter(b, static_cast<uint32_t>(i), style, tiles.At(b.center)).Paint(surface);
    }
}
