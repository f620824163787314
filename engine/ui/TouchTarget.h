#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;

// A graphic as the last layout pass placed it on screen, for hit-testing.
struct TouchTarget {
    Ref<Graphic> graphic;
    Mat4 matrix{1.0f}; // the graphic's rect space to pixels
    Rect rect;
    bool clipped = false;
    Rect clip; // pixels
};

} // namespace engine
