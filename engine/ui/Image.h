#pragma once
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// A sprite (by name) or a plain colour filling the rect. With a fill method, only fillAmount
// (0..1) of it shows: horizontal fills grow from the left (fillOrigin 0) or the right (1),
// vertical ones from the bottom (0) or the top (1), radial ones sweep around the centre from
// the bottom (0), right (1), top (2) or left (3) edge, clockwise unless fillClockwise is false.
class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;

    void Draw(const GraphicDrawContext& ctx) override;
};

} // namespace engine
