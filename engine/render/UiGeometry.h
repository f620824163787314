#pragma once
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Bitmap;

// x, y, width, height: pixels from the top left, or units of the plane a transform maps.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct UiVertex {
    Vec2 position;
    Vec2 uv;        // image coordinates, (0, 0) the top left of the texture
    uint32_t color; // RGBA, 8 bits each, red in the low byte
};

// Consecutive items with the same texture and clip rectangle, drawn in one call.
struct UiDrawCommand {
    const Bitmap* texture = nullptr; // null: plain colour; an R8 texture is coverage (glyphs)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    UiRect clip;
};

// How much of an image a filled image shows. Horizontal grows from the left (origin 0) or the
// right (1); Vertical from the bottom (0) or the top (1); Radial360 sweeps around the centre
// starting at the bottom (0), right (1), top (2) or left (3), clockwise or not.
enum class UiFill : uint8_t { Horizontal, Vertical, Radial360 };

// Triangles of the UI in drawing order (later items cover earlier ones), in screen pixels from the
// top left (y down) unless a transform maps them. Filled each frame (by UiListPainter from the UI
// toolkit's draw list, or directly); the renderer draws the screen list over the 3D view, and
// world lists inside it. Bitmaps must stay alive until the frame is drawn.
class UiGeometry {
public:
    void Clear();

    // Maps the positions of everything added from now on (x, y, 0 through the matrix; z dropped).
    // Clip rectangles are not mapped: they are always in the list's own pixels.
    void SetTransform(const Mat4& transform);

    // Corners and uvs in the order top left, top right, bottom right, bottom left.
    void AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const Vec4& color,
                 const Bitmap* texture);
    void AddRect(const UiRect& rect, const Vec4& color, const Bitmap* texture = nullptr,
                 const Vec4& uvRect = {0, 0, 1, 1});
    void AddFilledRect(const UiRect& rect, const Vec4& color, const Bitmap* texture, const Vec4& uvRect,
                       UiFill fill, float amount, int origin, bool clockwise);

    // One glyph of a label: a quad that does not count as an item of its own; the label is
    // counted once with CountItem.
    void AddGlyph(const UiRect& rect, const Vec4& uvRect, const Vec4& color, const Bitmap* texture);
    void CountItem() { ++items_; }

    // Items added until the matching PopClip are cut to the rectangle (nested ones intersect).
    void PushClip(const UiRect& rect);
    void PopClip();

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<UiDrawCommand>& Commands() const { return commands_; }
    int ItemCount() const { return items_; } // images, fills and labels

    static uint32_t PackColor(const Vec4& color);

private:
    // Starts a command unless the last one has the same texture and clip.
    void Use(const Bitmap* texture);
    void PutQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, uint32_t color);
    void AddFan(const Vec2& center, const std::vector<Vec2>& rim, const UiRect& rect, const Vec4& uvRect,
                uint32_t color);
    Vec2 UvAt(const Vec2& p, const UiRect& rect, const Vec4& uvRect) const;
    Vec2 Map(const Vec2& p) const { return transformed_ ? Vec2(transform_ * Vec4(p, 0.0f, 1.0f)) : p; }

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
    std::vector<UiRect> clips_;
    Mat4 transform_{1.0f};
    bool transformed_ = false;
    int items_ = 0;
};

} // namespace engine
