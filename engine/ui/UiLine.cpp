/*
 * Turns each pair of neighbouring points into one rotated quad centred between them; fewer than
 * two points draw nothing.
 */
#include "engine/ui/UiLine.h"

#include <cmath>

namespace engine {

void UiLine::Draw(const GraphicDrawContext& ctx) {
    const float half = width * 0.5f;
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vec2 a = points_[i - 1], b = points_[i];
        const Vec2 along = b - a;
        const float length = glm::length(along);
        if (length <= 0.0f) continue;
        UiDrawItem& item = AddItem(ctx, UiDrawItem::Kind::Quad);
        const Vec2 mid = (a + b) * 0.5f;
        const float angle = std::atan2(along.y, along.x);
        item.matrix = ctx.matrix * glm::translate(Mat4(1.0f), Vec3(mid, 0.0f)) * glm::rotate(Mat4(1.0f), angle, Vec3(0.0f, 0.0f, 1.0f));
        // A segment 100 long with width 8 gives -54 to 54 along it and -4 to 4 across.
        item.rect = {{-length * 0.5f - half, -half}, {length * 0.5f + half, half}};
    }
}

} // namespace engine
