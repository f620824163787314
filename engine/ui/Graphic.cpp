/*
 * Starts a draw item from the canvas context, multiplying colour by tint and then only the alpha
 * by the fade groups' alpha.
 */
#include "engine/ui/Graphic.h"

namespace engine {

UiDrawItem& Graphic::AddItem(const GraphicDrawContext& ctx, UiDrawItem::Kind kind) const {
    UiDrawItem& item = ctx.batch.items.emplace_back();
    item.kind = kind;
    item.matrix = ctx.matrix;
    item.rect = ctx.rect;
    item.color = color * tint_;
    item.color.a *= ctx.alpha;
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    return item;
}

} // namespace engine
