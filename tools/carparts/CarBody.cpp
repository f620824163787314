/*
 * Describes a car body as a loft: a row of half cross-sections from tail to nose, with one
 * material for every strip between neighbouring ring points. Profile functions of the distance s
 * give width, top, shoulder and underside; Ring() joins them into one section, Stations() picks
 * where sections go, and LoftDescription() combines both with Materials(). A ring has thirteen
 * points whatever its region, and Materials() answers with twelve entries in the same order, so
 * the two must change together. Where the outline jumps, two rings share one s and a bias of -1 or
 * +1 samples just before or just after the jump.
 */
#include "CarBody.h"

#include <algorithm>
#include <cmath>

namespace carparts {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStep = 1e-4f;    // how far to either side of a step the rings are taken
constexpr float kWellDepth = 0.3f; // the wheel well's depth into the body side

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
Vec2 Mix(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

// Slot numbers into the material list that BuildCar gives the Body part, so both orders must
// match.
enum Material { kPaint = 0, kGlass = 1, kTrim = 2, kAccent = 3 };

} // namespace

CarBody::CarBody(const BodyPlan& plan) : b_(plan) {
    // A negative sideGlassEnd means the plan leaves it open. A positive cabBack marks a body with
    // an open bed, here and in the rest of the class.
    if (b_.sideGlassEnd < 0) b_.sideGlassEnd = b_.cabBack > 0 ? b_.cabBack : b_.deck;
}

// The tyre's outer face just inside the body side (the wheel models are 0.36 wide at radius 0.5).
float CarBody::HalfTrack() const { return b_.width * 0.5f - 0.03f - 0.18f * b_.wheelRadius / 0.5f * b_.tyreWidth; }

float CarBody::HalfWidth(float s) const {
    const float half = b_.width * 0.5f, len = b_.length;
    const float front = 0.75f, rear = 0.6f; // how far in from the ends the rounding reaches
    float inset = 0;
    // The squared falloff meets the straight side without a kink: at s = 0.375, half of front, a
    // quarter of noseRound is left.
    if (s < front) inset += b_.noseRound * std::pow(1 - s / front, 2.0f);
    if (s > len - rear) inset += b_.tailRound * std::pow(1 - (len - s) / rear, 2.0f);
    float chamfer = 0;
    if (s < b_.chamfer) chamfer = b_.chamfer - s;
    if (s > len - b_.chamfer) chamfer = s - (len - b_.chamfer);
    return half - inset - chamfer;
}

float CarBody::Top(float s) const {
    const float len = b_.length;
    float y;
    // The bed has to be tested first, because with cabBack set the roof branch below accepts every
    // s past roofFront.
    if (b_.cabBack > 0 && s > b_.cabBack) {
        y = b_.deckTop; // the bed walls' top
    } else if (s <= b_.cowl) {
        // The square root makes the nose climb early: a quarter of the way to the cowl, half of
        // the height is already gained.
        y = Lerp(b_.noseTop, b_.cowlTop, std::sqrt(Clamp01(s / b_.cowl)));
    } else if (s <= b_.roofFront) {
        float t = (s - b_.cowl) / (b_.roofFront - b_.cowl);
        y = Lerp(b_.cowlTop, b_.roofHeight, 1 - std::pow(1 - t, 1.6f));
    } else if (s <= b_.roofRear || b_.cabBack > 0) {
        // With a bed, s can run past roofRear up to cabBack. The clamp then holds the sine at its
        // end, so the roof stays at roofHeight instead of waving on.
        float t = (s - b_.roofFront) / std::max(0.01f, b_.roofRear - b_.roofFront);
        y = b_.roofHeight + 0.015f * std::sin(Clamp01(t) * kPi);
    } else if (s <= b_.deck) {
        float t = (s - b_.roofRear) / std::max(0.01f, b_.deck - b_.roofRear);
        y = Lerp(b_.roofHeight, b_.deckTop, std::pow(t, 1.5f));
    } else {
        float t = (s - b_.deck) / std::max(0.01f, len - b_.deck);
        y = Lerp(b_.deckTop, b_.tailTop, t);
    }
    const float reach = 0.4f;
    if (s < reach) y -= b_.noseDrop * std::pow(1 - s / reach, 2.0f);
    // Bed walls skip the tail drop and stay level up to the tailgate; the chamfer below still
    // applies to them.
    if (s > len - reach && b_.cabBack <= 0) y -= b_.tailDrop * std::pow(1 - (len - s) / reach, 2.0f);
    if (s < b_.chamfer) y -= (b_.chamfer - s) * 0.8f;
    if (s > len - b_.chamfer) y -= (s - (len - b_.chamfer)) * 0.8f;
    return y;
}

float CarBody::Belt(float s) const {
    // The fenders rise over the wheels where the body is lower than the arches.
    float belt = PlainBelt(s);
    const float reach = ArchRadius() + 0.35f, over = b_.wheelRadius + ArchRadius() + 0.09f;
    for (float axle : {FrontAxle(), RearAxle()}) {
        float d = std::fabs(s - axle) / reach;
        // The test on over means a fender can lift the shoulder line but not lower it. With a
        // wheel radius of 0.36 the arch peaks at 0.78 and the line is lifted to 0.87 above the
        // axle.
        if (d < 1 && over > belt) belt = Lerp(belt, over, Smooth(1 - d) * 1.0f);
    }
    return belt;
}

float CarBody::PlainBelt(float s) const {
    const float len = b_.length;
    float top = Top(s);
    if (b_.cabBack > 0 && s > b_.cabBack) return top;
    if (s <= b_.cowl) return top - b_.hoodCrown;
    float beltFront = b_.cowlTop - b_.hoodCrown, beltRear = beltFront + b_.beltRise;
    float end = b_.cabBack > 0 ? b_.cabBack : b_.deck;
    if (s <= end) {
        float t = (s - b_.cowl) / std::max(0.01f, end - b_.cowl);
        float belt = Lerp(beltFront, beltRear, t);
        // Behind the rear glass the window line meets the deck.
        return std::min(belt, top - 0.02f);
    }
    float t = (s - b_.deck) / std::max(0.01f, len - b_.deck);
    return std::min(Lerp(beltRear, b_.tailTop - b_.hoodCrown, t), top - b_.hoodCrown * 0.5f);
}

float CarBody::Bottom(float s) const {
    const float len = b_.length, reach = 0.45f;
    float y = b_.rideHeight;
    if (s < reach) y += b_.bumperRise * std::pow(1 - s / reach, 2.0f);
    if (s > len - reach) y += b_.bumperRise * std::pow(1 - (len - s) / reach, 2.0f);
    if (s < b_.chamfer) y += (b_.chamfer - s) * 0.6f;
    if (s > len - b_.chamfer) y += (s - (len - b_.chamfer)) * 0.6f;
    return y;
}

float CarBody::ArchTop(float s, int bias) const {
    const float e = s + float(bias) * kStep, r = ArchRadius(), centre = b_.wheelRadius;
    for (float axle : {FrontAxle(), RearAxle()}) {
        float d = e - axle;
        // Half circle around the wheel centre. The strict comparison makes the arch end itself
        // count as outside, so the opening starts abruptly near wheel-centre height and needs a
        // pair of biased rings there.
        if (std::fabs(d) < r) return centre + std::sqrt(r * r - d * d);
    }
    return -1;
}

float CarBody::FlareAt(float s) const {
    if (b_.flare <= 0) return 0;
    float reach = ArchRadius() + 0.35f, best = 0;
    for (float axle : {FrontAxle(), RearAxle()}) {
        float d = std::fabs(s - axle) / reach;
        // The larger of the two axles' shares is taken, not their sum, so the bulge never exceeds
        // flare.
        if (d < 1) best = std::max(best, Smooth(1 - d) * 1.0f);
    }
    return b_.flare * best;
}

CarBody::Region CarBody::RegionAt(float s) const {
    if (b_.cabBack > 0) {
        const float tailgate = 0.06f;
        // The last 6 cm are not Bed, so Ring() closes them as a solid wall. Stations() repeats
        // this 0.06 for its pair of rings.
        if (s > b_.length - tailgate) return Region::Tailgate;
        if (s > b_.cabBack) return Region::Bed;
    }
    if (s <= b_.cowl) return Region::Hood;
    if (s <= b_.roofFront) return Region::Windshield;
    if (s <= b_.roofRear || b_.cabBack > 0) return Region::Roof;
    if (s <= b_.deck) return Region::RearGlass;
    return Region::Deck;
}

float CarBody::GlassBlend(float s) const {
    switch (RegionAt(s)) {
    // The factor 1.6 completes the change from hood to cabin shape at 62.5% of the windshield's
    // length; the rear glass mirrors this.
    case Region::Windshield: return Smooth((s - b_.cowl) / (b_.roofFront - b_.cowl) * 1.6f);
    case Region::Roof: return 1;
    case Region::RearGlass: return Smooth((b_.deck - s) / std::max(0.01f, b_.deck - b_.roofRear) * 1.6f);
    default: return 0;
    }
}

std::vector<Vec2> CarBody::Ring(float s, int bias) const {
    const float e = s + float(bias) * kStep;
    const float yBot = Bottom(e), yBelt = Belt(e), yTop = Top(e);
    const float hw = HalfWidth(e), side = hw + FlareAt(e);
    const float bev = 0.04f, shoulder = 0.035f;
    std::vector<Vec2> p;
    p.push_back({0, yBot});
    // ArchTop() adds the bias itself, so it gets s and not the shifted e.
    const float arch = ArchTop(s, bias);
    if (arch > 0) {
        float in = hw - kWellDepth;
        // Near the arch ends the circle is low; the maximum keeps the well's ceiling above the
        // corner at its foot.
        float top = std::max(arch, yBot + bev + 0.01f);
        p.push_back({in - bev, yBot});
        p.push_back({in, yBot + bev});
        p.push_back({in, top});
        p.push_back({side, top + 0.02f});
    } else {
        p.push_back({hw - bev, yBot});
        p.push_back({hw, yBot + bev});
        // The corner is repeated to give five points here as in the arch branch. Without the
        // copies every later index would shift, in Materials() and in the door seams too.
        p.push_back({hw, yBot + bev});
        p.push_back({hw, yBot + bev});
    }
    const float lowSide = std::max(p.back().y + 0.03f, Lerp(yBot, yBelt, 0.45f));
    // The widest point of the side, 2.2 cm out. Over an axle with wheel radius 0.36 and a lifted
    // belt of 0.87, lowSide is 0.83 and the cap gives 0.815, still above the arch lip at 0.80.
    p.push_back({side + 0.022f, std::min(lowSide, yBelt - shoulder - 0.02f)});
    p.push_back({side, yBelt - shoulder});
    const float ws = side - shoulder;
    p.push_back({ws, yBelt});

    const Region region = RegionAt(e);
    if (region == Region::Bed) {
        const float wall = 0.07f, floor = b_.bedFloor;
        p.push_back({ws - wall, yBelt});
        p.push_back({ws - wall, floor});
        p.push_back({ws - wall - 0.02f, floor});
        p.push_back({(ws - wall) * 0.5f, floor});
        p.push_back({0, floor});
        return p;
    }
    // The top as a hood (crowned panel) and as a cabin (glass and roof), blended.
    const float crown = std::max(0.01f, yTop - yBelt);
    // A lifted fender can put the belt above the top line, so crown is held at 1 cm or more. Hood
    // and cabin list five points each, because they are mixed pair by pair.
    std::vector<Vec2> hood = {{ws - 0.03f, yBelt + 0.25f * crown},
                              {ws - 0.09f, yBelt + 0.55f * crown},
                              {ws - 0.14f, yBelt + 0.7f * crown},
                              {(ws - 0.14f) * 0.5f, yTop - 0.1f * crown},
                              {0, yTop}};
    const float g = GlassBlend(e);
    if (g <= 0) {
        p.insert(p.end(), hood.begin(), hood.end());
        return p;
    }
    const float roofSide = ws - 0.06f - b_.tumblehome;
    const float roofEdge = yTop - b_.roofCrown;
    std::vector<Vec2> cabin = {{ws - 0.05f, yBelt + 0.02f},
                               {roofSide, std::max(yBelt + 0.04f, roofEdge - 0.05f)},
                               {roofSide - 0.05f, std::max(yBelt + 0.05f, roofEdge)},
                               {(roofSide - 0.05f) * 0.52f, yTop - 0.25f * b_.roofCrown},
                               {0, yTop}};
    // The first point moves three times as fast and has arrived at g = 1/3, so the seal strip is
    // fully narrow before Materials() turns it to trim at 0.35.
    for (size_t i = 0; i < hood.size(); ++i) p.push_back(Mix(hood[i], cabin[i], i == 0 ? std::min(1.0f, g * 3) : g));
    return p;
}

std::vector<int> CarBody::Materials(float s) const {
    const int paint = kPaint, accent = b_.accent.empty() ? kPaint : kAccent;
    // Entry i covers the strip from ring point i to i + 1: underside, lower edge, two for the
    // wheel well, two for the side, the shoulder, then five across the top.
    std::vector<int> m = {kTrim, paint, kTrim, kTrim, accent, accent, paint, paint, paint, paint, paint, paint};
    const bool cabinRegion = RegionAt(s) == Region::Windshield || RegionAt(s) == Region::Roof || RegionAt(s) == Region::RearGlass;
    if (cabinRegion && s < b_.sideGlassEnd && GlassBlend(s) > 0.35f) m[7] = kTrim; // the window's rubber seal
    const Region r = RegionAt(s);
    if (r == Region::Bed) {
        m[9] = m[10] = m[11] = kTrim;
        return m;
    }
    const bool cabin = r == Region::Windshield || r == Region::Roof || r == Region::RearGlass;
    if (cabin && s < b_.sideGlassEnd) m[8] = kGlass;
    if (r == Region::Windshield || r == Region::RearGlass) m[10] = m[11] = kGlass;
    if (b_.bPillar >= 0 && r == Region::Roof) {
        float at = Lerp(b_.roofFront, b_.cabBack > 0 ? b_.cabBack : b_.roofRear, b_.bPillar);
        // A pillar 10 cm wide. Stations() adds rings at both of its edges, so that the middle of a
        // stretch between them lands inside.
        if (std::fabs(s - at) < 0.05f) m[8] = kTrim;
    }
    return m;
}

std::vector<std::pair<float, int>> CarBody::Stations() const {
    const float len = b_.length;
    std::vector<std::pair<float, int>> st;
    auto add = [&](float s, int bias = 0) {
        // Distances outside the body are silently ignored, so callers need not check short or
        // unusual plans.
        if (s >= 0 && s <= len) st.push_back({s, bias});
    };
    add(0);
    add(b_.chamfer);
    for (float s : {0.2f, 0.4f, 0.6f}) add(s);
    // The hood, the greenhouse and the deck, every quarter metre or so, and their corners.
    auto span = [&](float a, float b, int n) {
        // Adds inner points and leaves out both ends: n = 4 gives three rings. Corners are added
        // separately.
        for (int i = 1; i < n; ++i) add(Lerp(a, b, float(i) / float(n)));
    };
    add(b_.cowl);
    span(0.6f, b_.cowl, std::max(2, int((b_.cowl - 0.6f) / 0.3f)));
    span(b_.cowl, b_.roofFront, 4);
    add(b_.roofFront);
    if (b_.cabBack > 0) {
        span(b_.roofFront, b_.cabBack, 4);
        add(b_.cabBack, -1);
        add(b_.cabBack, +1);
        span(b_.cabBack, len - 0.06f, 4);
        add(len - 0.06f, -1);
        add(len - 0.06f, +1);
    } else {
        span(b_.roofFront, b_.roofRear, 4);
        add(b_.roofRear);
        span(b_.roofRear, b_.deck, 4);
        add(b_.deck);
        span(b_.deck, len, std::max(2, int((len - b_.deck) / 0.3f)));
    }
    if (b_.bPillar >= 0) {
        float at = Lerp(b_.roofFront, b_.cabBack > 0 ? b_.cabBack : b_.roofRear, b_.bPillar);
        add(at - 0.05f);
        add(at + 0.05f);
    }
    add(len - 0.4f);
    add(len - b_.chamfer);
    add(len);
    // Wheel arches: a step at each end and a round top.
    for (float axle : {FrontAxle(), RearAxle()}) {
        const float r = ArchRadius();
        add(axle - r, -1);
        add(axle - r, +1);
        // Equal angles of 22.5 degrees along the arch, which crowds rings towards its steep ends.
        // k = 4 would be the end itself, already covered by the biased pairs.
        for (int k = -3; k <= 3; ++k) add(axle + r * std::sin(float(k) * kPi / 8.0f));
        add(axle + r, -1);
        add(axle + r, +1);
    }
    // Pairs sort by distance and then by bias, so the ring before a step precedes the one after
    // it.
    std::sort(st.begin(), st.end());
    // Plain stations nearer than 2 cm to a step or to the station before are dropped.
    std::vector<std::pair<float, int>> out;
    for (const auto& s : st) {
        if (s.second == 0) {
            bool crowded = !out.empty() && std::fabs(s.first - out.back().first) < 0.02f;
            for (const auto& other : st)
                if (other.second != 0 && std::fabs(other.first - s.first) < 0.02f) crowded = true;
            // The nose ring survives even close to a step. With a chamfer of 0 there is a second
            // plain ring at 0, which is dropped because out is no longer empty.
            if (crowded && !(out.empty() && s.first == 0)) continue;
        }
        if (!out.empty() && s == out.back()) continue;
        out.push_back(s);
    }
    return out;
}

Json CarBody::LoftDescription() const {
    const auto stations = Stations();
    // Sections in order of z: from the tail to the nose. The faces from a section to the next
    // take their materials from the middle of that stretch.
    Json sections = Json::array();
    // The test comes before the decrement, so the unsigned index visits 0 and then stops.
    for (size_t k = stations.size(); k-- > 0;) {
        const auto [s, bias] = stations[k];
        Json section = {{"z", Round(Z(s))}, {"points", Points(Ring(s, bias))}};
        // Both rings of a step have the same s, so its face takes the materials at s itself. At
        // cabBack that is still Roof, so the cab's back wall does not become glass. The nose
        // section has no next stretch and carries no materials.
        if (k > 0) section["materials"] = Materials((s + stations[k - 1].first) * 0.5f);
        sections.push_back(section);
    }
    return {{"shape", "loft"}, {"mirror", true}, {"smooth", 38}, {"sections", sections}};
}

} // namespace carparts
