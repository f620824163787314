/*
 * Paints the city as seen from above into an RGB canvas and encodes it as PNG. PaintMap draws in
 * layers from the ground up to the trees, and since later fills overwrite earlier ones without
 * blending, the order of its calls decides what is visible. Shapes arrive in world metres; the
 * canvas turns them into samples, clips them to its edges and at the end averages the samples down
 * to pixels, which softens the edges. Flat, Grown and Shade prepare outlines and colours for it.
 */
#include "tools/citygen/MapPainter.h"

#include "tools/citygen/Geometry2D.h"

#include <stb_image_write.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour kLand{232, 228, 218};
constexpr Colour kGrass{200, 224, 172};
constexpr Colour kPark{172, 212, 142};
constexpr Colour kPitch{122, 186, 98};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kSea{140, 186, 226};
constexpr Colour kShore{112, 160, 206};
constexpr Colour kRailBed{180, 170, 158};
constexpr Colour kRail{104, 96, 90};
constexpr Colour kSidewalk{204, 202, 198};
constexpr Colour kKerb{150, 150, 150};
constexpr Colour kRoad{255, 255, 255};
constexpr Colour kHighway{250, 214, 122};
constexpr Colour kAvenueLine{212, 212, 212};
constexpr Colour kHighwayLine{226, 178, 80};
constexpr Colour kTree{112, 162, 92};
constexpr Colour kGarage{232, 128, 64};
constexpr Colour kStation{176, 156, 196};
constexpr Colour kWall{120, 112, 104};
constexpr std::array<Colour, 4> kContainers{{{196, 72, 60}, {60, 110, 170}, {70, 150, 90}, {220, 170, 60}}};
constexpr int kSupersample = 2;

// An RGB canvas painted at kSupersample samples per pixel in each direction.
class Canvas {
public:
    // Each side is rounded to whole pixels before it is multiplied, so it stays a multiple of
    // kSupersample and Resolve has no samples left over: 600.4 pixels become 600, then 1200
    // samples.
    Canvas(const MapImageData& map)
        : corner_(map.corner), size_(map.size), scale_(map.pixelsPerMetre * kSupersample),
          width_(static_cast<int>(std::lround(map.size.x * map.pixelsPerMetre)) * kSupersample),
          height_(static_cast<int>(std::lround(map.size.y * map.pixelsPerMetre)) * kSupersample),
          pixels_(static_cast<std::size_t>(width_) * height_ * 3) {}

    void Clear(Colour c) {
        for (std::size_t i = 0; i < pixels_.size(); i += 3) std::copy(c.begin(), c.end(), pixels_.begin() + i);
    }

    // Scanline fill with the even-odd rule, so concave outlines work too. The outline closes by
    // itself from the last point to the first; with fewer than three points nothing is drawn.
    void FillPolygon(const Line2& world, Colour c) {
        if (world.size() < 3) return;
        Line2 p;
        float top = 1e30f, bottom = -1e30f;
        for (const glm::vec2& w : world) {
            p.push_back(ToCanvas(w));
            top = std::min(top, p.back().y);
            bottom = std::max(bottom, p.back().y);
        }
        const int r0 = std::max(0, static_cast<int>(std::floor(top))), r1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
        std::vector<float> xs;
        for (int row = r0; row <= r1; ++row) {
            const float y = static_cast<float>(row) + 0.5f;
            xs.clear();
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                if ((p[i].y > y) != (p[j].y > y)) xs.push_back(p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y));
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Takes the columns whose centre lies between the two crossings: 2.2 and 5.7 give
                // columns 2 to 5, with centres 2.5 to 5.5.
                const int c0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
                const int c1 = std::min(width_ - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5f)));
                for (int col = c0; col <= c1; ++col) Set(col, row, c);
            }
        }
    }

    void FillCircle(glm::vec2 world, float radius, Colour c) {
        const glm::vec2 centre = ToCanvas(world);
        const float r = radius * scale_;
        const int r0 = std::max(0, static_cast<int>(centre.y - r)), r1 = std::min(height_ - 1, static_cast<int>(centre.y + r));
        const int c0 = std::max(0, static_cast<int>(centre.x - r)), c1 = std::min(width_ - 1, static_cast<int>(centre.x + r));
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                const float dx = static_cast<float>(col) + 0.5f - centre.x, dy = static_cast<float>(row) + 0.5f - centre.y;
                if (dx * dx + dy * dy <= r * r) Set(col, row, c);
            }
    }

    // One rectangle per segment, then a disc on each point, which rounds the bends and also
    // carries both ends half a width further.
    void Stroke(const Line2& world, float width, Colour c) {
        for (std::size_t i = 0; i + 1 < world.size(); ++i) {
            const glm::vec2 d = world[i + 1] - world[i];
            if (glm::length(d) <= 0.0f) continue;
            const glm::vec2 n = Perpendicular(glm::normalize(d)) * (width * 0.5f);
            FillPolygon({world[i] - n, world[i + 1] - n, world[i + 1] + n, world[i] + n}, c);
        }
        for (const glm::vec2& p : world) FillCircle(p, width * 0.5f, c);
    }

    // Averages each kSupersample square into one pixel.
    std::vector<std::uint8_t> Resolve(int& width, int& height) const {
        width = width_ / kSupersample;
        height = height_ / kSupersample;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);
        constexpr int n = kSupersample * kSupersample;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int sy = 0; sy < kSupersample; ++sy)
                        for (int sx = 0; sx < kSupersample; ++sx)
                            sum += pixels_[(static_cast<std::size_t>(y * kSupersample + sy) * width_ + x * kSupersample + sx) * 3 + k];
                    // Adding half of n rounds to nearest: samples 255, 255, 255 and 0 sum to 765,
                    // and 767 / 4 gives 191.
                    out[(static_cast<std::size_t>(y) * width + x) * 3 + k] = static_cast<std::uint8_t>((sum + n / 2) / n);
                }
        return out;
    }

private:
    // Flips the vertical axis: world z grows upwards on the picture while rows grow downwards, so
    // the corner with the smallest coordinates ends up at the bottom left.
    glm::vec2 ToCanvas(glm::vec2 w) const { return {(w.x - corner_.x) * scale_, (corner_.y + size_.y - w.y) * scale_}; }
    // Does not check its range; the fill functions clip rows and columns before they call it.
    void Set(int col, int row, Colour c) {
        std::copy(c.begin(), c.end(), pixels_.begin() + (static_cast<std::size_t>(row) * width_ + col) * 3);
    }

    glm::vec2 corner_, size_;
    float scale_;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

Line2 Flat(const std::vector<glm::vec3>& points) {
    Line2 out;
    for (const glm::vec3& p : points) out.push_back({p.x, p.z});
    return out;
}

// Moves each corner away from the centroid by a fixed distance, so edges move out by less: a
// square's corners by 1 m, its edges by about 0.71 m.
Line2 Grown(const Line2& polygon, float by) {
    const glm::vec2 c = Centroid(polygon);
    Line2 out;
    for (const glm::vec2& p : polygon) {
        const glm::vec2 d = p - c;
        const float l = glm::length(d);
        out.push_back(l > 0.0f ? p + d / l * by : p);
    }
    return out;
}

Colour Shade(Colour c, float factor) {
    Colour out;
    // Clamped first, because converting a float outside the range of uint8_t is undefined.
    for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(static_cast<float>(c[k]) * factor, 0.0f, 255.0f));
    return out;
}

// Trees standing in a wood (with at least three others within 20 m) get grass under them.
std::vector<glm::vec2> WoodTrees(const std::vector<TreeData>& trees) {
    constexpr float kCell = 20.0f;
    std::map<std::pair<int, int>, std::vector<glm::vec2>> cells;
    // floor keeps cells equal in size across zero: -5 m falls in cell -1, where a plain cast would
    // put it in cell 0 with +5 m.
    auto Cell = [](glm::vec2 p) { return std::pair{static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell))}; };
    for (const TreeData& t : trees) cells[Cell({t.position.x, t.position.z})].push_back({t.position.x, t.position.z});
    std::vector<glm::vec2> wood;
    for (const TreeData& t : trees) {
        const glm::vec2 p(t.position.x, t.position.z);
        const auto [cx, cz] = Cell(p);
        int near = 0;
        // Cells are as wide as the search radius, so this 3 by 3 block holds each tree that can be
        // in reach.
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto found = cells.find({cx + dx, cz + dz});
                if (found == cells.end()) continue;
                // Comparing positions leaves out the tree itself, and with it another tree on the
                // very same spot.
                for (const glm::vec2& q : found->second)
                    if (q != p && glm::length(q - p) < kCell) ++near;
            }
        if (near >= 3) wood.push_back(p);
    }
    return wood;
}

void PaintPitch(Canvas& canvas, const PitchData& pitch) {
    const glm::vec2 centre(pitch.center.position.x, pitch.center.position.z);
    const float yaw = pitch.center.yaw;
    canvas.FillPolygon(RectangleCorners(centre, pitch.size + glm::vec2(8.0f), yaw), kPitch);
    const float rad = yaw * 0.017453292519943295f;
    const glm::vec2 forward(std::sin(rad), std::cos(rad)), right = Perpendicular(forward);
    auto Outline = [&](glm::vec2 at, glm::vec2 size) {
        Line2 r = RectangleCorners(at, size, yaw);
        // Stroke does not join the last point to the first, so the ring is closed by hand.
        r.push_back(r.front());
        canvas.Stroke(r, 0.6f, kWhite);
    };
    Outline(centre, pitch.size);
    canvas.Stroke({centre - right * (pitch.size.x * 0.5f), centre + right * (pitch.size.x * 0.5f)}, 0.6f, kWhite);
    Line2 circle;
    for (int i = 0; i <= 36; ++i) {
        const float a = static_cast<float>(i) * 0.17453292519943295f;
        circle.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * 9.15f);
    }
    canvas.Stroke(circle, 0.6f, kWhite);
    // Puts a rectangle inside each end line: on a pitch 100 m long its centre is 50 - 8.25 = 41.75
    // m out, so its 16.5 m depth runs from 33.5 to 50.
    for (const float side : {1.0f, -1.0f})
        Outline(centre + forward * (side * (pitch.size.y * 0.5f - 8.25f)), {40.3f, 16.5f});
}

} // namespace

bool PaintMap(const CityData& city, const RoadSurface& surface, std::vector<std::uint8_t>& png, std::string& error) {
    Canvas canvas(city.map);
    canvas.Clear(kLand);
    for (const glm::vec2& t : WoodTrees(city.trees)) canvas.FillCircle(t, 9.0f, kGrass);
    for (const ParkData& park : city.parks) canvas.FillPolygon(park.area, kPark);
    PaintPitch(canvas, city.pitch);
    canvas.FillPolygon(city.sea.shore, kSea);
    Line2 shore = city.sea.shore;
    // Closes the outline for Stroke; the shore needs at least one point for front().
    shore.push_back(shore.front());
    canvas.Stroke(shore, 1.5f, kShore);

    const Line2 track = Flat(city.railway.track);
    // Laid before the roads, so roads cover the track where they meet it.
    canvas.Stroke(track, city.railway.width, kRailBed);
    for (const float side : {-1.2f, 1.2f}) canvas.Stroke(OffsetLine(track, side), 0.8f, kRail);

    for (const SidewalkData& walk : city.sidewalks) canvas.Stroke(Flat(walk.path), walk.width, kSidewalk);
    // All kerbs come before all surfaces: in a single pass, the kerb of one patch could cut across
    // the surface of its neighbour.
    for (const RoadSurface::Patch& patch : surface.Patches()) canvas.FillPolygon(Grown(Flat(patch.outline), 1.0f), kKerb);
    for (const RoadSurface::Patch& patch : surface.Patches())
        canvas.FillPolygon(Flat(patch.outline), patch.kind == RoadKind::Highway ? kHighway : kRoad);
    for (const RoadData& road : city.roads) {
        if (road.kind == RoadKind::Highway) canvas.Stroke(Flat(road.waypoints), 1.0f, kHighwayLine);
        if (road.kind == RoadKind::Avenue) canvas.Stroke(Flat(road.waypoints), 1.0f, kAvenueLine);
    }
    // The road surfaces have covered the rails, so 12 m of them each way are drawn again, in the
    // direction of the crossing's yaw.
    for (const Pose& crossing : city.railway.crossings) {
        const float r = crossing.yaw * 0.017453292519943295f;
        const glm::vec2 c(crossing.position.x, crossing.position.z), along(std::sin(r), std::cos(r));
        const Line2 rails = {c - along * 12.0f, c + along * 12.0f};
        for (const float side : {-1.2f, 1.2f}) canvas.Stroke(OffsetLine(rails, side), 0.8f, kRail);
    }

    for (const BoxData& wall : city.boundary.walls)
        canvas.FillPolygon(RectangleCorners({wall.center.x, wall.center.z}, {wall.size.x + 1.0f, wall.size.z + 1.0f}, wall.yaw), kWall);
    for (const BuildingData& b : city.buildings) {
        Colour base{190, 182, 170};
        if (b.style == "garage") base = kGarage;
        if (b.style == "station") base = kStation;
        // Taller buildings come out darker, down to a factor of 0.65 at 140 m and above: 70 m
        // gives 1 - 0.5 * 0.35 = 0.825.
        const Colour fill = Shade(base, 1.0f - std::min(b.height, 140.0f) / 140.0f * 0.35f);
        const Line2 footprint = RectangleCorners(b.center, b.size, b.yaw);
        // The larger, darker shape goes first and remains as a rim around the footprint.
        canvas.FillPolygon(Grown(footprint, 0.8f), Shade(fill, 0.82f));
        canvas.FillPolygon(footprint, fill);
    }
    int container = 0;
    for (const PropData& p : city.props)
        if (p.kind == "container")
            canvas.FillPolygon(RectangleCorners({p.pose.position.x, p.pose.position.z}, {12.2f, 2.4f}, p.pose.yaw),
                               kContainers[container++ % kContainers.size()]);
    for (const TreeData& t : city.trees) canvas.FillCircle({t.position.x, t.position.z}, 0.22f * t.height, kTree);

    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = canvas.Resolve(width, height);
    png.clear();
    // The library may hand over the file in pieces, so each one is appended to the vector cleared
    // above. It takes a plain function pointer, so the lambda cannot capture and gets the vector
    // through `context`.
    auto Append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // Rows are packed without padding, hence a stride of width * 3; a return of 0 means failure.
    if (!stbi_write_png_to_func(Append, &png, width, height, 3, pixels.data(), width * 3)) {
        error = "the map picture could not be encoded";
        return false;
    }
    return true;
}
