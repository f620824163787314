/*
 * Collects UI shapes as vertices, indices and the draw commands that refer to them. An adding
 * method first has Use continue the last command or start one for the current texture and clip,
 * then appends its quad or fan and raises that command's index count. The steps belong together,
 * because the count goes to whichever command is last. Positions are transformed as they are
 * added, so a later SetTransform leaves earlier shapes where they are.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Opaque (1, 0.5, 0) packs to 0xFF0080FF.
uint32_t UiGeometry::PackColor(const Vec4& c) {
    auto byte = [](float v) { return uint32_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

void UiGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    SetTransform(Mat4(1.0f));
    items_ = 0;
}

void UiGeometry::SetTransform(const Mat4& transform) {
    transform_ = transform;
    // Lets Map skip the matrix product for the identity.
    transformed_ = transform != Mat4(1.0f);
}

void UiGeometry::Use(const Bitmap* texture) {
    bool clipped = !clips_.empty();
    UiRect clip = clipped ? clips_.back() : UiRect{};
    if (!commands_.empty()) {
        // Only the last command may be extended; joining an earlier one would change the drawing
        // order.
        const UiDrawCommand& last = commands_.back();
        bool sameClip = last.clipped == clipped && (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                                                 last.clip.width == clip.width &&
                                                                 last.clip.height == clip.height));
        if (last.texture == texture && sameClip) return;
    }
    commands_.push_back({texture, uint32_t(indices_.size()), 0, clipped, clip});
}

void UiGeometry::PutQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, uint32_t color) {
    auto base = uint32_t(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({Map(corners[size_t(i)]), uvs[size_t(i)], color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    // Relies on a Use call before it: with no command, back() has nothing to refer to.
    commands_.back().indexCount += 6;
}

void UiGeometry::AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const Vec4& color,
                         const Bitmap* texture) {
    Use(texture);
    ++items_;
    PutQuad(corners, uvs, PackColor(color));
}

void UiGeometry::AddGlyph(const UiRect& r, const Vec4& uv, const Vec4& color, const Bitmap* texture) {
    Use(texture);
    PutQuad({Vec2{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
            {Vec2{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}}, PackColor(color));
}

void UiGeometry::AddRect(const UiRect& r, const Vec4& color, const Bitmap* texture, const Vec4& uv) {
    AddQuad({Vec2{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
            {Vec2{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}}, color, texture);
}

Vec2 UiGeometry::UvAt(const Vec2& p, const UiRect& r, const Vec4& uv) const {
    // A side of zero length yields the start of the uv range instead of a division by zero.
    float fx = r.width != 0 ? (p.x - r.x) / r.width : 0, fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

void UiGeometry::AddFilledRect(const UiRect& r, const Vec4& color, const Bitmap* texture, const Vec4& uv,
                               UiFill fill, float amount, int origin, bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    if (fill != UiFill::Radial360) {
        UiRect part = r;
        if (fill == UiFill::Horizontal) {
            part.width = r.width * amount;
            // Keeps the right edge fixed: a rectangle 200 wide at x 0 with amount 0.25 becomes 50
            // wide at x 150, and UvAt then gives it the last quarter of the uv range.
            if (origin == 1) part.x = r.x + r.width - part.width;
        } else {
            part.height = r.height * amount;
            if (origin == 0) part.y = r.y + r.height - part.height; // grows up from the bottom
        }
        Vec2 a = UvAt({part.x, part.y}, r, uv), b = UvAt({part.x + part.width, part.y + part.height}, r, uv);
        AddRect(part, color, texture, {a.x, a.y, b.x, b.y});
        return;
    }
    // Radial: a fan from the centre to points on the rectangle's edge. Angles are measured in the
    // rectangle stretched to a square, clockwise on screen from straight up.
    const float pi = 3.14159265f;
    const float starts[4] = {pi, pi * 0.5f, 0.0f, pi * 1.5f}; // bottom, right, top, left
    float start = starts[std::clamp(origin, 0, 3)];
    float sweep = amount * 2.0f * pi * (clockwise ? 1.0f : -1.0f);
    std::vector<float> angles;
    const int steps = 32;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * float(i) / steps);
    // These quarter turns cover all the angles a sweep can reach, from -2 pi to 3.5 pi. The
    // sweep's ends are left out, as the steps already hold them.
    for (int k = -8; k <= 8; ++k) { // the corners, so edges stay straight
        float corner = pi * 0.25f + float(k) * pi * 0.5f;
        float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        if (corner > lo && corner < hi) angles.push_back(corner);
    }
    std::sort(angles.begin(), angles.end());
    if (!clockwise) std::reverse(angles.begin(), angles.end());
    Vec2 center{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    std::vector<Vec2> rim;
    for (float a : angles) {
        Vec2 d{std::sin(a), -std::cos(a)}; // y down on screen
        // Pushes the point from the unit circle out to the square: at pi / 4, (0.71, -0.71)
        // becomes (1, -1), the top right corner. The larger part is never below about 0.7, so the
        // divisor cannot be 0.
        d /= std::max(std::fabs(d.x), std::fabs(d.y));
        rim.push_back(center + Vec2(d.x * r.width * 0.5f, d.y * r.height * 0.5f));
    }
    Use(texture);
    ++items_;
    AddFan(center, rim, r, uv, PackColor(color));
}

void UiGeometry::AddFan(const Vec2& center, const std::vector<Vec2>& rim, const UiRect& r, const Vec4& uv,
                        uint32_t color) {
    auto base = uint32_t(vertices_.size());
    vertices_.push_back({Map(center), UvAt(center, r, uv), color});
    for (const Vec2& p : rim) vertices_.push_back({Map(p), UvAt(p, r, uv), color});
    // n rim points make n - 1 triangles; the last point is not joined to the first, so a partial
    // sweep stays open.
    for (uint32_t i = 1; i + 1 < uint32_t(rim.size() + 1); ++i)
        for (uint32_t k : {base, base + i, base + i + 1}) indices_.push_back(k);
    commands_.back().indexCount += uint32_t(rim.size() > 1 ? (rim.size() - 1) * 3 : 0);
}

void UiGeometry::PushClip(const UiRect& rect) {
    UiRect c = rect;
    if (!clips_.empty()) {
        const UiRect& o = clips_.back();
        float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        float x1 = std::min(c.x + c.width, o.x + o.width), y1 = std::min(c.y + c.height, o.y + o.height);
        // Outer x 0 to 100 and inner x 80 to 130 leave x 80 with width 20. Rectangles that don't
        // meet get a zero width or height and are still pushed, so each PopClip keeps its match.
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
}

void UiGeometry::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

} // namespace engine
