#include "engine/ui/Image.h"

#include "engine/core/Math.h"

namespace engine {

void Image::Draw(const GraphicDrawContext& ctx) {
    float amount = Mathf::Clamp01(fillAmount);
    if (fillMethod != FillMethod::None && amount <= 0.0f) return;
    UiDrawItem& item = AddItem(ctx, UiDrawItem::Kind::Quad);
    item.sprite = sprite;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float length = item.rect.Size()[axis];
        // uv is (u0, v0, u1, v1): the axis's low value is uv[axis], its high value uv[axis + 2].
        if (fillOrigin == 0) {
            item.rect.max[axis] = item.rect.min[axis] + length * amount;
            item.uv[axis + 2] = amount;
        } else {
            item.rect.min[axis] = item.rect.max[axis] - length * amount;
            item.uv[axis] = 1.0f - amount;
        }
    } else if (fillMethod == FillMethod::Radial360) {
        item.radialAmount = amount;
        item.radialOrigin = static_cast<uint8_t>(Mathf::Clamp(fillOrigin, 0, 3));
        item.radialClockwise = fillClockwise;
    }
}

} // namespace engine
