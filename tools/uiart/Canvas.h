#pragma once
// A small anti-aliased 2D painter for the UI's sprites: shapes are signed distance functions in
// pixels (negative inside), filled with flat colours or gradients over a transparent picture.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace uiart {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};
inline Color Rgb(int hex, float a = 1.0f) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, a};
}
inline Color Mix(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Color White(float a = 1.0f) { return {1, 1, 1, a}; }

struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float Length(P a) { return std::sqrt(Dot(a, a)); }
inline P Rotate(P p, P c, float degrees) {
    float r = degrees * 3.14159265f / 180.0f, s = std::sin(r), k = std::cos(r);
    P d = p - c;
    return {c.x + d.x * k - d.y * s, c.y + d.x * s + d.y * k};
}

using Sdf = std::function<float(P)>;
using Paint = std::function<Color(P)>;

// Shapes. Coordinates in pixels, y down.
inline Sdf Circle(P c, float r) {
    return [=](P p) { return Length(p - c) - r; };
}
inline Sdf RoundBox(P c, P half, float radius) {
    return [=](P p) {
        P q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
inline Sdf Box(P c, P half) { return RoundBox(c, half, 0.0f); }
// A line from a to b with round ends, width w.
inline Sdf Segment(P a, P b, float w) {
    return [=](P p) {
        P pa = p - a, ba = b - a;
        float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return Length(pa - ba * h) - w * 0.5f;
    };
}
// A convex or concave polygon (even-odd inside test).
inline Sdf Polygon(std::vector<P> v) {
    return [=](P p) {
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            P e = v[j] - v[i], w = p - v[i];
            P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
inline Sdf Ring(P c, float r, float width) {
    return [=](P p) { return std::fabs(Length(p - c) - r) - width * 0.5f; };
}
// Part of a ring from angle a0 to a1 (degrees, 0 = up, clockwise), round ends.
inline Sdf Arc(P c, float r, float width, float a0, float a1) {
    return [=](P p) {
        P d = p - c;
        float ang = std::atan2(d.x, -d.y) * 180.0f / 3.14159265f;
        if (ang < 0) ang += 360.0f;
        auto at = [&](float a) {
            float rad = a * 3.14159265f / 180.0f;
            return P{c.x + std::sin(rad) * r, c.y - std::cos(rad) * r};
        };
        bool inside = a0 <= a1 ? (ang >= a0 && ang <= a1) : (ang >= a0 || ang <= a1);
        if (inside) return std::fabs(Length(d) - r) - width * 0.5f;
        return std::min(Length(p - at(a0)), Length(p - at(a1))) - width * 0.5f;
    };
}
inline Sdf Union(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
inline Sdf Subtract(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), b(p)); };
}
inline Sdf Outline(Sdf a, float width) {
    return [=](P p) { return std::fabs(a(p)) - width * 0.5f; };
}

inline Sdf Star(P c, float r, float inner = 0.45f) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        float a = float(i) * 36.0f * 3.14159265f / 180.0f;
        float rr = i % 2 ? r * inner : r;
        v.push_back({c.x + std::sin(a) * rr, c.y - std::cos(a) * rr});
    }
    return Polygon(v);
}
// A shape turned about a point (degrees, clockwise on screen).
inline Sdf Turned(Sdf s, P c, float degrees) {
    return [=](P p) { return s(Rotate(p, c, -degrees)); };
}
// A shape drawn k times larger with its origin at o (icons are drawn on 128 x 128).
inline Sdf Placed(Sdf s, P o, float k) {
    return [=](P p) { return s({(p.x - o.x) / k, (p.y - o.y) / k}) * k; };
}
// Rounded corners: the shape grown by r.
inline Sdf Grown(Sdf s, float r) {
    return [=](P p) { return s(p) - r; };
}

inline Paint Flat(Color c) {
    return [=](P) { return c; };
}
// Top (y0) to bottom (y1).
inline Paint Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](P p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}
inline Paint Radial(Color inner, Color outer, P c, float r) {
    return [=](P p) { return Mix(inner, outer, std::clamp(Length(p - c) / r, 0.0f, 1.0f)); };
}

class Canvas {
public:
    Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height)) {}
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Paints the shape over what is there; soft > 0 blurs its edge by that many pixels.
    void Fill(const Sdf& shape, const Paint& paint, float soft = 0.0f) {
        float edge = std::max(soft, 0.0f) + 1.0f;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                P p{float(x) + 0.5f, float(y) + 0.5f};
                float d = shape(p);
                float cover = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Blend(x, y, paint(p), cover);
            }
    }
    void Blend(int x, int y, Color c, float cover) {
        Color& d = px_[size_t(y) * size_t(w_) + size_t(x)];
        float a = c.a * cover;
        float out = a + d.a * (1.0f - a);
        if (out <= 0.0f) return;
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
        d.a = out;
    }
    Color& At(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }

    bool Save(const std::string& path) const;

private:
    int w_, h_;
    std::vector<Color> px_;
};

} // namespace uiart
