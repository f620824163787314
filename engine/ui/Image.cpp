/*
 * Turns an image into one quad, or nine when sliced. Draw adds the item and cuts its rect and uv
 * to the filled part; DrawSliced then spreads that rect over a grid, replacing the uv.
 */
#include "engine/ui/Image.h"

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

void Image::Draw(const GraphicDrawContext& ctx) {
    float amount = Mathf::Clamp01(fillAmount);
    // An empty fill adds no item at all; without a fill method fillAmount is ignored.
    if (fillMethod != FillMethod::None && amount <= 0.0f) return;
    bool sliced = sliceBorder > 0.0f && sliceSize > 0.0f && !sprite.empty() && fillMethod != FillMethod::Radial360;
    const bool flip = ctx.mirrored && flipWhenMirrored;
    UiDrawItem& item = AddItem(ctx, UiDrawItem::Kind::Quad);
    item.sprite = sprite;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float length = item.rect.Size()[axis];
        // Mirroring swaps left and right only, so vertical fills keep their origin.
        const int origin = axis == 0 && ctx.mirrored ? 1 - fillOrigin : fillOrigin;
        // uv is (u0, v0, u1, v1): the axis's low value is uv[axis], its high value uv[axis + 2].
        if (origin == 0) {
            item.rect.max[axis] = item.rect.min[axis] + length * amount;
            // Rect and uv shrink together, so the sprite is cut off, not squeezed. At 0.25 of a
            // 200 wide rect, origin 0 keeps 0..50 with u 0..0.25, and origin 1 keeps 150..200 with
            // u 0.75..1.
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
    if (sliced) {
        DrawSliced(ctx, item.rect, flip);
    } else if (flip) {
        item.uv.x = 1.0f - item.uv.x; // the same part, taken from the mirrored sprite
        item.uv.z = 1.0f - item.uv.z;
    }
}

void Image::DrawSliced(const GraphicDrawContext& ctx, Rect rect, bool flip) {
    Vec2 size = rect.Size();
    // Halving keeps opposite borders from overlapping: a 40 wide rect with sliceSize 30 gets
    // borders of 20 and a middle of no width.
    float border = std::min({sliceSize, size.x * 0.5f, size.y * 0.5f});
    float uvBorder = Mathf::Clamp(sliceBorder, 0.0f, 0.5f);
    const float xs[4] = {rect.min.x, rect.min.x + border, rect.max.x - border, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + border, rect.max.y - border, rect.max.y};
    float us[4] = {0.0f, uvBorder, 1.0f - uvBorder, 1.0f};
    if (flip)
        for (float& u : us) u = 1.0f - u;
    // The first cell reuses the item already added; the other eight follow it.
    size_t first = ctx.batch.items.size() - 1;
    // A copy, because adding items may move the stored ones; it carries colour, clip and matrix to
    // the other cells.
    UiDrawItem model = ctx.batch.items[first];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            UiDrawItem& cell = row == 0 && column == 0 ? ctx.batch.items[first] : ctx.batch.items.emplace_back(model);
            cell.rect = {{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            cell.uv = {us[column], us[row], us[column + 1], us[row + 1]};
        }
}

} // namespace engine
