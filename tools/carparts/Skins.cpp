// Body skins and the fixed-look cars' liveries, drawn pixel by pixel. Across the picture runs the
// car's length (tail at the left, nose at the right); down it, the way round the body from the
// roof's centre line (top row) to the underside (bottom row).
#include "Parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace carparts {

namespace {

// Side of the square picture in pixels; a feature thinner than 1/256, about 0.004, covers less
// than a pixel.
constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

float Fract(float x) { return x - std::floor(x); }
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Rises from 0 at a to 1 at b with flat ends. With a greater than b it falls instead, which
// Checkers relies on; a equal to b would divide by zero.
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Value noise on a lattice, deterministic.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates are fine and a given input
    // yields the same pattern on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 24 bits, which a float holds exactly, and scales them to 0 .. 1 with both ends
    // included.
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
float Noise(float x, float y, int seed) {
    // Floor rather than a plain cast, so that cells stay one unit wide below zero as well.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    // Easing the fractions flattens the slope at the lattice points and hides the cell borders.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
float Fbm(float x, float y, int seed) {
    // The weights add up to 1, so the sum stays within 0 .. 1. The octaves use seed, seed + 1 and
    // seed + 2, so seeds for separate patterns should lie at least three apart, as 11 and 17 do in
    // Woodland.
    return 0.55f * Noise(x, y, seed) + 0.3f * Noise(x * 2.1f, y * 2.1f, seed + 1) + 0.15f * Noise(x * 4.3f, y * 4.3f, seed + 2);
}

Vec3 Hex(uint32_t rgb) { return Vec3(float((rgb >> 16) & 255), float((rgb >> 8) & 255), float(rgb & 255)) / 255.0f; }

// u: 0 tail .. 1 nose; v: 0 roof centre .. 1 underside.
Picture Paint(const std::function<Vec3(float u, float v)>& colour) {
    Picture p{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize * 4)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Four samples a pixel keep the edges smooth.
            Vec3 c(0.0f);
            for (int s = 0; s < 4; ++s) {
                // The samples sit at a quarter and three quarters of the pixel both ways: s % 2
                // picks the column, s / 2 the row.
                float u = (float(x) + 0.25f + 0.5f * float(s % 2)) / kSize, v = (float(y) + 0.25f + 0.5f * float(s / 2)) / kSize;
                c += colour(u, v);
            }
            // The clamp keeps the conversion to bytes in range whatever a pattern returns; adding
            // 0.5 below rounds to nearest.
            c = glm::clamp(c * 0.25f, Vec3(0.0f), Vec3(1.0f));
            size_t i = (size_t(y) * kSize + size_t(x)) * 4;
            p.rgba[i] = uint8_t(c.r * 255 + 0.5f);
            p.rgba[i + 1] = uint8_t(c.g * 255 + 0.5f);
            p.rgba[i + 2] = uint8_t(c.b * 255 + 0.5f);
            p.rgba[i + 3] = 255;
        }
    return p;
}

// Bands of the body, as v: the roof and hood (0 .. 0.4), the shoulder (about 0.45), the doors
// (0.5 .. 0.8), the sills and underside (0.85 .. 1).
float Band(float v, float from, float to, float soft = 0.004f) { return SmoothStep(from - soft, from + soft, v) * (1 - SmoothStep(to - soft, to + soft, v)); }

Vec3 Carbon(float u, float v) {
    float x = u * 90, y = v * 60;
    // Cells alternate like a chessboard: in even ones the thread is shaded along u, in odd ones
    // along v, which gives the woven look.
    bool cell = (int(std::floor(x)) + int(std::floor(y))) % 2 == 0;
    float weave = cell ? Fract(x) : Fract(y);
    float shade = 0.08f + 0.1f * std::sin(weave * kPi);
    return Vec3(shade, shade, shade * 1.08f);
}

Vec3 Stripes(float u, float v) {
    Vec3 c = Hex(0x1d3fbf);
    float stripes = Band(v, 0.0f, 0.045f) + Band(v, 0.065f, 0.105f);
    float side = Band(v, 0.6f, 0.62f);
    // Stripes and side line are summed as one mask, then the whole is darkened to 92 percent at
    // the tail.
    return Mix(c, Vec3(0.97f), Clamp01(stripes + side)) * (0.92f + 0.08f * u);
}

Vec3 Flames(float u, float v) {
    Vec3 c = Hex(0x101014);
    // Tongues from the nose backward along the doors.
    float d = std::fabs(v - 0.62f) / 0.22f;
    // The tongue's length at this v, between 0.1 and 0.95 of the car, before it tapers.
    float lick = 0.35f + 0.35f * Noise(v * 14, 0, 3) + 0.25f * std::sin(v * 48.0f);
    // Zero at the flame's edge and positive toward the nose. With lick 0.5 on the centre line the
    // edge lies at u = 0.5, and at u = 0.75 the value is 1.5, fully hot.
    float edge = (u - (1 - lick * (1 - d * d))) * 6.0f;
    float heat = Clamp01(edge);
    // Beyond 0.22 from the centre line the body keeps its base colour.
    if (d > 1) heat = 0;
    Vec3 flame = Mix(Hex(0xd81f0b), Hex(0xffd21a), Clamp01(heat * 1.6f - 0.3f));
    float outline = SmoothStep(-0.06f, 0.0f, edge) * (1 - SmoothStep(0.0f, 0.05f, edge));
    Vec3 out = heat > 0 ? flame : c;
    return Mix(out, Hex(0xffffff), outline * (d <= 1 ? 0.7f : 0.0f));
}

Vec3 Woodland(float u, float v) {
    float n1 = Fbm(u * 9, v * 6, 11), n2 = Fbm(u * 9 + 7, v * 6 + 3, 17);
    // Later tests paint over earlier ones: tan covers dark green, and near-black covers both.
    Vec3 c = Hex(0x55683a);
    if (n1 > 0.55f) c = Hex(0x2f3d22);
    if (n2 > 0.6f) c = Hex(0x7a6645);
    if (n1 < 0.3f) c = Hex(0x1b1c16);
    return c;
}

Vec3 Digital(float u, float v) {
    // Truncating to a 64 by 48 grid gives each block one colour; the extra Hash term roughens the
    // borders between shades.
    int x = int(u * 64), y = int(v * 48);
    float n = Fbm(float(x) * 0.18f, float(y) * 0.22f, 23) + 0.15f * Hash(x, y, 5);
    // Thresholds run from high to low, since the first match returns.
    if (n > 0.72f) return Hex(0x2c2f33);
    if (n > 0.56f) return Hex(0x5d6369);
    if (n > 0.42f) return Hex(0x8d949b);
    return Hex(0xc3c8cc);
}

Vec3 Tiger(float u, float v) {
    float w = u * 16 + 0.6f * std::sin(v * 9.0f + u * 3) + 0.5f * Noise(u * 6, v * 6, 31);
    float stripe = std::fabs(Fract(w) - 0.5f) * 2; // 0 in the middle of a stripe
    // The share of each period that is black, 25 to 45 percent, varying over the body.
    float width = 0.25f + 0.2f * Noise(u * 3, v * 8, 37);
    Vec3 base = Mix(Hex(0xf28a1a), Hex(0xfbe3b0), SmoothStep(0.8f, 0.95f, v));
    return stripe < width ? Hex(0x14100c) : base;
}

Vec3 Checkers(float u, float v) {
    Vec3 top = Hex(0xc4141b);
    if (v < 0.5f) return top;
    bool black = (int(u * 40) + int(v * 26)) % 2 == 0;
    Vec3 check = black ? Hex(0x111111) : Hex(0xf2f2f2);
    // The bounds are reversed on purpose: full checks up to u = 0.25, half strength at 0.4, plain
    // red from 0.55.
    float fade = SmoothStep(0.55f, 0.25f, u); // the checks fly off toward the tail
    return Mix(top, check, Clamp01(fade + 0.0f) * SmoothStep(0.5f, 0.53f, v));
}

Vec3 Sunset(float u, float v) {
    // Both halves reach the same pink at u = 0.5, so no seam shows.
    Vec3 c = u < 0.5f ? Mix(Hex(0x4b1a78), Hex(0xe0406a), u * 2) : Mix(Hex(0xe0406a), Hex(0xffb02e), (u - 0.5f) * 2);
    // The second line is narrower than its two soft edges together, so it peaks at about 0.7
    // instead of full white.
    float pin = Band(v, 0.455f, 0.462f) + Band(v, 0.47f, 0.474f);
    return Mix(c * (1 - 0.25f * v), Vec3(1.0f), Clamp01(pin));
}

Vec3 Grid(float u, float v) {
    // Distance from the cell's middle, so 0.5 falls on the grid lines and the ramps below brighten
    // toward them.
    float gx = std::fabs(Fract(u * 24) - 0.5f), gy = std::fabs(Fract(v * 18) - 0.5f);
    float line = std::max(SmoothStep(0.44f, 0.49f, gx), SmoothStep(0.44f, 0.49f, gy));
    float glow = std::max(SmoothStep(0.3f, 0.5f, gx), SmoothStep(0.3f, 0.5f, gy)) * 0.25f;
    return Mix(Hex(0x07101c), Hex(0x22e6ff), Clamp01(line + glow));
}

Vec3 Splatter(float u, float v) {
    Vec3 c(0.96f);
    const uint32_t colours[] = {0xff2d55, 0x1fb5ff, 0xffd60a, 0x34c759, 0xaf52de, 0xff9500};
    for (int i = 0; i < 40; ++i) {
        // The second argument of Hash separates the blot's centre and radius into independent
        // values.
        float cx = Hash(i, 1, 41), cy = Hash(i, 2, 41), r = 0.02f + 0.05f * Hash(i, 3, 41);
        float dx = (u - cx) * 1.6f, dy = v - cy;
        // Seven lobes swing the radius between 0.65 and 1.35 times r, turned by i so that the
        // blots differ; later blots cover earlier ones.
        float wobble = 1 + 0.35f * std::sin(std::atan2(dy, dx) * 7 + float(i));
        if (dx * dx + dy * dy < r * r * wobble * wobble) c = Hex(colours[i % 6]);
    }
    return c;
}

Vec3 Zebra(float u, float v) {
    float w = u * 12 + 1.2f * std::sin(v * 7 + 1.3f) + 0.5f * std::sin(v * 17 + u * 4);
    return std::fabs(Fract(w) - 0.5f) < 0.22f ? Hex(0x0d0d0d) : Hex(0xf4f4f0);
}

Vec3 TwoTone(float u, float v) {
    Vec3 c = v < 0.47f ? Hex(0xf3efe6) : Hex(0x0f5f63);
    // The gold line spans the colour change at 0.47 and so hides the hard edge.
    float pin = Band(v, 0.465f, 0.478f);
    return Mix(c * (0.95f + 0.05f * u), Hex(0xd6a637), Clamp01(pin));
}

} // namespace

Picture BuildSkin(int index) {
    using Fn = Vec3 (*)(float, float);
    // The position in this table is the skin's index, so reordering changes what a stored index
    // means. Index must lie in 0 .. kSkinCount - 1, and a raised count needs a new entry, or its
    // slot is null.
    const Fn skins[kSkinCount] = {Carbon, Stripes, Flames, Woodland, Digital, Tiger,
                                  Checkers, Sunset, Grid, Splatter, Zebra, TwoTone};
    return Paint(skins[index]);
}

Picture BuildNeonGlow() {
    // A soft rounded pool: bright under the car, fading out past its edges.
    return Paint([](float u, float v) {
        // Flat in the middle, then a falloff to the border. On the centre row u = 0.8875 gives dx
        // = 0.5, so a = 0.5 squared times 0.9 = 0.225.
        float dx = std::max(0.0f, std::fabs(u - 0.5f) * 2 - 0.55f) / 0.45f;
        float dy = std::max(0.0f, std::fabs(v - 0.5f) * 2 - 0.5f) / 0.5f;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = Clamp01(1 - d);
        a = a * a * 0.9f;
        // Alpha stays 255 in Paint, so the brightness alone carries the shape.
        return Vec3(a);
    });
}

std::vector<std::pair<std::string, Picture>> BuildLiveries() {
    // Cars 26, 28, 31 and 32 have no picture here; their materials are plain colours.
    std::vector<std::pair<std::string, Picture>> out;
    out.push_back({"Liveries/22", Paint([](float u, float v) { // taxi: a checker band on the doors
                       Vec3 c = Hex(0xf7c600);
                       // The band is 0.06 high, and 0.06 times 66.6 stays just under 4, so there
                       // are four rows and no sliver of a fifth.
                       if (v > 0.56f && v < 0.62f) return ((int(u * 60) + int((v - 0.56f) * 66.6f)) % 2) ? Hex(0x111111) : Hex(0xf5f5f5);
                       return c;
                   })});
    out.push_back({"Liveries/23", Paint([](float u, float v) { // rally: white with blue and red slashes
                       Vec3 c(0.96f);
                       float d = u * 1.3f + v * 0.9f;
                       // Using both u and v in d slants the slashes; of each period the first 18
                       // percent is blue and the next 6 red.
                       if (Fract(d * 1.5f) < 0.18f) c = Hex(0x0f3fb4);
                       else if (Fract(d * 1.5f) < 0.24f) c = Hex(0xe3202a);
                       return c;
                   })});
    out.push_back({"Liveries/24", Paint([](float u, float v) { // drift: black with acid-green blades
                       Vec3 c = Hex(0x121214);
                       float blade = std::sin(u * 18 + std::sin(v * 6) * 2) * 0.5f + 0.5f;
                       // The limit on v keeps the blades off the roof.
                       if (blade > 0.86f && v > 0.3f) c = Hex(0x8cff1a);
                       if (v > 0.44f && v < 0.46f) c = Hex(0x8cff1a);
                       return c;
                   })});
    out.push_back({"Liveries/25", Paint([](float u, float v) { // prototype: white and red, a roundel on the doors
                       Vec3 c = v < 0.5f ? Hex(0xf1f1f1) : Hex(0xd0101e);
                       // Stretching u by 2.2 offsets the picture's longer reach along the car: the
                       // disc spans 0.11 in v but 0.05 in u.
                       float dx = (u - 0.45f) * 2.2f, dy = (v - 0.62f) * 1.0f;
                       float r = std::sqrt(dx * dx + dy * dy);
                       if (r < 0.11f) c = Hex(0xffffff);
                       if (r > 0.11f && r < 0.125f) c = Hex(0x111111);
                       if (std::fabs(v - 0.5f) < 0.006f) c = Hex(0x111111);
                       return c;
                   })});
    out.push_back({"Liveries/27", Paint([](float u, float v) { // off-roader: sand camo
                       float n = Fbm(u * 8, v * 6, 53);
                       if (n > 0.62f) return Hex(0x8a6b3e);
                       if (n > 0.45f) return Hex(0xc7a56f);
                       return Hex(0xe2cc98);
                   })});
    out.push_back({"Liveries/29", Paint([](float u, float v) { // track car: orange and black split
                       // The dividing line slopes from v = 0.65 at the tail to 0.4 at the nose,
                       // with a white edge 0.008 to either side.
                       float split = v - 0.4f - 0.25f * (1 - u);
                       Vec3 c = split < 0 ? Hex(0xff6a00) : Hex(0x121212);
                       if (std::fabs(split) < 0.008f) c = Hex(0xffffff);
                       return c;
                   })});
    out.push_back({"Liveries/30", Paint([](float u, float v) { // vintage muscle: green with gold stripes
                       Vec3 c = Hex(0x0f3b24);
                       if (v < 0.04f || (v > 0.06f && v < 0.09f)) c = Hex(0xd7a43a);
                       return c * (0.95f + 0.05f * u);
                   })});
    return out;
}

} // namespace carparts
