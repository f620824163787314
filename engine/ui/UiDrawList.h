#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the UI asks the renderer to draw, rebuilt by UiSystem after LateUpdate every frame
// (UiSystem::DrawList()). Batches and the items inside them are in drawing order, back to front.
//
// Screen batches are drawn over the 3D scene, in order. Their space is the screen in pixels with
// the origin at the bottom-left corner and y up (the renderer flips to its own convention).
// World batches (world-space canvases, 3D text) are in world units and are drawn with the scene's
// camera, depth-tested but not depth-written, after the opaque geometry.
//
// Every item is a rectangle: `rect` in the item's own plane (z = 0), placed by `matrix` into
// the batch's space. Rotated, scaled and tilted elements come out right by using the matrix on
// the rect's corners. Colours are straight (non-premultiplied) RGBA in 0..1 with fade-group
// alpha and button tints already applied; an item whose alpha is 0 may be skipped.
enum class UiSpace : uint8_t { Screen, World };

struct UiDrawItem {
    enum class Kind : uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    Mat4 matrix{1.0f};
    Rect rect;
    Vec4 color{1.0f};
    // Screen batches: draw only inside this pixel rectangle (a scissor).
    bool clipped = false;
    Rect clip;

    // Quad: the named sprite (empty: a plain colour) stretched over the rect; uv gives the part
    // of the sprite shown, (u0, v0) at rect.min and (u1, v1) at rect.max, v up. Horizontal and
    // vertical fills are already cut into rect and uv.
    std::string sprite;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Radial fill (radialAmount < 1): only the part of the rect swept by radialAmount * 360
    // degrees around its centre is drawn, starting from the edge named by radialOrigin
    // (0 bottom, 1 right, 2 top, 3 left) and turning clockwise as seen on screen, or
    // counter-clockwise when radialClockwise is false.
    float radialAmount = 1.0f;
    uint8_t radialOrigin = 0;
    bool radialClockwise = true;

    // Text: laid out inside rect at fontSize (in the item's own units: scale by the matrix's
    // pixels per unit for crisp glyphs), aligned by alignment; with wrap, lines break to fit the
    // rect's width, otherwise they run over. language is the UI language tag ("ja", "ar", ...)
    // that picks glyph forms and line-break rules. rightToLeft: the paragraph reads from the
    // right whatever its letters (otherwise its first letter decides).
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    std::string language;
    bool rightToLeft = false;
};

struct UiDrawBatch {
    UiSpace space = UiSpace::Screen;
    int sortOrder = 0;
    std::vector<UiDrawItem> items;
};

struct UiDrawList {
    std::vector<UiDrawBatch> batches;
};

} // namespace engine
