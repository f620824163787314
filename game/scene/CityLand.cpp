/*
 * Cuts the city's bounding rectangle into bands along z, splits each band into land and sea
 * trapezoids, and turns each trapezoid into a drawn polygon with box colliders below it. Quay
 * walls and paving then follow the shore edges, and park polygons are laid slightly above the
 * land. The drawn polygons collect in one merger, which is attached to the ground object at the
 * end, so the water surface is drawn there too. The sea object receives trigger boxes and its two
 * components instead of a mesh.
 */
#include "game/scene/CityLand.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"
#include "game/scene/SeaWater.h"
#include "game/scene/UnderwaterView.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kGroundLevel = -0.05f; // a little below the asphalt
// Must stay above the 0.02 lift of the quay paving, so that a park overlapping a quay is drawn
// over it.
constexpr float kParkLift = 0.03f;
constexpr float kSeaDepth = 4.0f;      // water above the sea bed
constexpr float kBeyond = 1500.0f;     // how far the sea reaches past the bounds
constexpr float kQuayWidth = 8.0f;     // the paved edge along the water
const Vec4 kLand{0.52f, 0.56f, 0.42f, 1.0f};
const Vec4 kPark{0.42f, 0.56f, 0.32f, 1.0f};
const Vec4 kQuay{0.62f, 0.61f, 0.58f, 1.0f};

// One band of the ground between two heights of the shore polygon's corners, cut into land and
// sea intervals; each interval is a trapezoid (x at the band's low and high z).
struct Interval {
    float lowA, highA; // x at z0
    float lowB, highB; // x at z1
    bool sea;
};
struct Band {
    float z0, z1;
    std::vector<Interval> intervals;
};

// Works like a scanline fill with the even-odd rule. Levels are taken at the bounds and at each
// shore corner between them, so no corner lies inside a band and a shore edge either spans the
// band or misses it. With z bounds 0 and 100 and corners at 40 and 70, the bands are 0 to 40, 40
// to 70 and 70 to 100.
std::vector<Band> Bands(const SeaData& sea, glm::vec2 lo, glm::vec2 hi) {
    std::vector<float> levels = {lo.y, hi.y};
    for (const glm::vec2& p : sea.shore)
        if (p.y > lo.y && p.y < hi.y) levels.push_back(p.y);
    std::sort(levels.begin(), levels.end());
    // Corners at the same z would otherwise give bands of zero height; unique drops only
    // neighbouring duplicates, so the sort has to come first.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::vector<Band> bands;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const float z0 = levels[i], z1 = levels[i + 1], mid = (z0 + z1) * 0.5f;
        struct Crossing {
            float a, b, m;
        };
        std::vector<Crossing> crossings;
        const auto& s = sea.shore;
        // With fewer than three corners there is no polygon and no crossing, so the band becomes
        // one land interval.
        for (std::size_t k = 0; k < s.size() && s.size() >= 3; ++k) {
            const glm::vec2 p = s[k], q = s[(k + 1) % s.size()];
            // Testing at the middle avoids ties with corners that sit exactly on z0 or z1. Edges
            // of constant z are skipped here as well, which keeps the division in xAt away from
            // zero.
            if ((p.y < mid) == (q.y < mid)) continue;
            auto xAt = [&](float z) { return p.x + (q.x - p.x) * (z - p.y) / (q.y - p.y); };
            crossings.push_back({xAt(z0), xAt(z1), xAt(mid)});
        }
        // Two edges may meet in a corner on the band's border and have equal x there, so the order
        // is taken from the middle.
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.m < b.m; });
        Band band{z0, z1, {}};
        float a = lo.x, b = lo.x;
        bool inSea = false;
        for (const Crossing& c : crossings) {
            // A crossing outside the bounds is clamped, not dropped, because it must still flip
            // inSea. With x bounds 0 and 100 and crossings at -20 and 60, the intervals are land 0
            // to 0, sea 0 to 60 and land 60 to 100; the empty first one is erased below.
            band.intervals.push_back({a, std::clamp(c.a, lo.x, hi.x), b, std::clamp(c.b, lo.x, hi.x), inSea});
            a = band.intervals.back().highA;
            b = band.intervals.back().highB;
            inSea = !inSea;
        }
        band.intervals.push_back({a, hi.x, b, hi.x, inSea});
        // Both ends must be narrow: a triangle that comes to a point at one end is kept.
        std::erase_if(band.intervals, [](const Interval& v) { return v.highA - v.lowA < 0.01f && v.highB - v.lowB < 0.01f; });
        bands.push_back(std::move(band));
    }
    // Past the bounds the sea reaches further out (the hills stand on the land there).
    for (Band& band : bands) {
        // Needs the erase above to have run, or an empty land sliver would stop a band from
        // counting as sea throughout.
        const bool allSea = std::all_of(band.intervals.begin(), band.intervals.end(), [](const Interval& v) { return v.sea; });
        if (allSea && band.z0 == lo.y) band.z0 -= kBeyond;
        if (allSea && band.z1 == hi.y) band.z1 += kBeyond;
        for (Interval& v : band.intervals) {
            // Exact comparison works because the clamp returns the bound itself.
            if (v.sea && v.lowA == lo.x) v.lowA = v.lowB = lo.x - kBeyond;
            if (v.sea && v.highA == hi.x) v.highA = v.highB = hi.x + kBeyond;
        }
    }
    return bands;
}

std::vector<Vec3> Trapezoid(const Band& band, const Interval& v, float y) {
    return {Vec3(v.lowA, y, band.z0), Vec3(v.highA, y, band.z0), Vec3(v.highB, y, band.z1), Vec3(v.lowB, y, band.z1)};
}

// An upright box under a trapezoid, from `bottom` to `top`, as wide as the trapezoid's middle.
void AddBox(GameObject& object, const Band& band, const Interval& v, float bottom, float top, bool trigger,
            std::shared_ptr<const PhysicsMaterial> material) {
    // Slanted sides are averaged: x from 0 to 10 at z0 and 0 to 20 at z1 gives a box from 0 to 15.
    // Neighbouring intervals share the slanted edge, so their boxes meet at the same x.
    const float low = (v.lowA + v.lowB) * 0.5f, high = (v.highA + v.highB) * 0.5f;
    auto* box = object.AddComponent<BoxCollider>();
    box->SetCenter({(low + high) * 0.5f, (bottom + top) * 0.5f, (band.z0 + band.z1) * 0.5f});
    box->SetSize({high - low, top - bottom, band.z1 - band.z0});
    box->SetIsTrigger(trigger);
    if (material) box->SetMaterial(std::move(material));
}

bool OnBounds(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    return p.x <= lo.x || p.x >= hi.x || p.y <= lo.y || p.y >= hi.y;
}

} // namespace

CityLandObjects AddLand(const CityData& city, const CityMaterials& materials, Transform& parent) {
    // The values index the material list given to AttachRenderer below, so both must keep the same
    // order.
    enum Slot { kGround, kQuayStone, kWater, kSlots };
    MeshMerger land(kSlots);
    CityLandObjects out;
    out.ground = GameObject::Create("Ground", &parent);
    out.sea = GameObject::Create("Sea", &parent);
    out.sea->SetTag("Sea");
    out.sea->AddComponent<SeaWater>();
    out.sea->AddComponent<UnderwaterView>();
    const float level = city.sea.level, bed = level - kSeaDepth;

    for (const Band& band : Bands(city.sea, city.boundsMin, city.boundsMax))
        for (const Interval& v : band.intervals) {
            if (v.sea) {
                land.AddGroundPolygon(kWater, Trapezoid(band, v, level), 1.0f / kGroundTextureMetres, Vec4(1.0f));
                // The solid slab, two metres thick with its top at the bed, goes on the ground
                // object; the trigger filling the water above it goes on the sea object.
                AddBox(*out.ground, band, v, bed - 2.0f, bed, false, materials.seaBed);
                AddBox(*out.sea, band, v, bed, level, true, nullptr);
            } else {
                land.AddGroundPolygon(kGround, Trapezoid(band, v, kGroundLevel), 1.0f / kGroundTextureMetres, kLand);
                AddBox(*out.ground, band, v, kGroundLevel - 2.0f, kGroundLevel, false, materials.grass);
            }
        }

    // Quay walls where the shore runs inside the city, facing the water, with a paved quay on top.
    const auto& shore = city.sea.shore;
    // Shoelace sum, twice the signed area; its sign gives the direction in which the corners run.
    // For (0,0), (10,0), (10,10), (0,10) it is 200, and the first edge, with d = (1,0), gets toSea
    // = (0,1), which points into the polygon.
    float area = 0.0f;
    for (std::size_t i = 0; i < shore.size(); ++i) {
        const glm::vec2 p = shore[i], q = shore[(i + 1) % shore.size()];
        area += p.x * q.y - q.x * p.y;
    }
    for (std::size_t i = 0; i < shore.size(); ++i) {
        const glm::vec2 p = shore[i], q = shore[(i + 1) % shore.size()];
        // An axis-parallel edge with both ends on or past the bounds merely closes the polygon
        // there and gets no quay. A diagonal between two such points can cut through the city, so
        // it is kept.
        if (OnBounds(p, city.boundsMin, city.boundsMax) && OnBounds(q, city.boundsMin, city.boundsMax) &&
            (p.x == q.x || p.y == q.y))
            continue;
        const glm::vec2 d = glm::normalize(q - p);
        const glm::vec2 toSea = area > 0.0f ? glm::vec2(-d.y, d.x) : glm::vec2(d.y, -d.x);
        const Vec3 n(toSea.x, 0.0f, toSea.y);
        const Vec3 a(p.x, kGroundLevel + 0.02f, p.y), b(q.x, kGroundLevel + 0.02f, q.y);
        // Points downwards, as the bed lies below the ground: with the sea at -1 the bed is at -5,
        // so down.y is -4.95 and height is 4.95.
        const Vec3 down(0.0f, bed - kGroundLevel, 0.0f);
        const float length = glm::length(q - p), height = kGroundLevel - bed;
        land.AddQuad(kQuayStone, {a, b, b + down, a + down},
                     {Vec2(0, height) / kPavingTextureMetres, Vec2(length, height) / kPavingTextureMetres,
                      Vec2(length, 0) / kPavingTextureMetres, Vec2(0)},
                     n, kQuay);
        // The paving runs inland, away from the water, and its 0.02 lift keeps it out of the land
        // polygon's plane.
        const Vec3 in = -n * kQuayWidth;
        land.AddQuad(kQuayStone, {a, b, b + in, a + in},
                     {Vec2(a.x, a.z) / kPavingTextureMetres, Vec2(b.x, b.z) / kPavingTextureMetres,
                      Vec2((b + in).x, (b + in).z) / kPavingTextureMetres, Vec2((a + in).x, (a + in).z) / kPavingTextureMetres},
                     kUp, kQuay);
    }

    for (const ParkData& park : city.parks) {
        std::vector<Vec3> outline;
        for (const glm::vec2& p : park.area) outline.push_back({p.x, kGroundLevel + kParkLift, p.y});
        land.AddGroundPolygon(kGround, outline, 1.0f / kGroundTextureMetres, kPark);
    }
    land.AttachRenderer(*out.ground, {materials.ground, materials.paving, materials.water}, false);
    return out;
}
