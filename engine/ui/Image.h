#pragma once
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// A sprite (by name) or a plain colour filling the rect. With a fill method, only fillAmount
// (0..1) of it shows: horizontal fills grow from the left (fillOrigin 0) or the right (1),
// vertical ones from the bottom (0) or the top (1), radial ones sweep around the centre from
// the bottom (0), right (1), top (2) or left (3) edge, clockwise unless fillClockwise is false.
//
// Sliced sprites (rounded panels and buttons of any size): with sliceBorder and sliceSize both
// above 0, the sprite's edges, sliceBorder of its width and height on each side, are drawn
// sliceSize units wide (at most half the rect) and only the middle stretches, so corners keep
// their shape. A horizontal or vertical fill then draws the whole sliced sprite in the part that
// shows (a bar with a rounded end); radial fills do not slice.
//
// Mirrored (right-to-left screens), horizontal fills grow from the other side, and a sprite with
// a direction (flipWhenMirrored: an arrow that points back or forward) is drawn flipped.
class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float sliceBorder = 0.0f; // fraction of the sprite, 0..0.5
    float sliceSize = 0.0f;   // units
    bool flipWhenMirrored = false;

    void Draw(const GraphicDrawContext& ctx) override;

private:
    void DrawSliced(const GraphicDrawContext& ctx, Rect rect, bool flip);
};

} // namespace engine
