#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Where the canvas pass asks a graphic to draw: its rect and matrix, the alpha of the fade
// groups above it, the clip of the masks above it, whether its element is mirrored.
struct GraphicDrawContext {
    const Mat4& matrix;
    Rect rect;
    float alpha;
    bool clipped;
    Rect clip;
    bool mirrored;
    UiDrawBatch& batch;
};

// Something visible on a canvas. raycastTarget: it catches touches (and so hides what lies
// below it from taps), whatever its colour or alpha.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

    // Multiplies color when drawn; buttons set it from their tint states.
    const Vec4& Tint() const { return tint_; }
    void SetTint(const Vec4& tint) { tint_ = tint; }

    virtual void Draw(const GraphicDrawContext& ctx) = 0;

protected:
    UiDrawItem& AddItem(const GraphicDrawContext& ctx, UiDrawItem::Kind kind) const;

private:
    Vec4 tint_{1.0f};
};

} // namespace engine
