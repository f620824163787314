/*
 * Turns the toolkit's draw items into UiGeometry shapes. Paint sets up the mapping, clip and pixel
 * scale for each item, and PaintItem adds it as a rectangle, a radial fill or text. Items are
 * added in the order the batches hold them, since later ones cover earlier ones. Sprite keeps what
 * it loaded for the painter's lifetime.
 */
#include "engine/render/UiListPainter.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"
#include "engine/render/UiGeometry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

namespace {

HorizontalAlign Horizontal(TextAnchor a) {
    float f = HorizontalFraction(a);
    return f < 0.25f ? HorizontalAlign::Left : f > 0.75f ? HorizontalAlign::Right : HorizontalAlign::Center;
}

VerticalAlign Vertical(TextAnchor a) {
    float f = VerticalFraction(a);
    return f > 0.75f ? VerticalAlign::Top : f < 0.25f ? VerticalAlign::Bottom : VerticalAlign::Middle;
}

} // namespace

const Bitmap* UiListPainter::Sprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        const Texture* t = AssetRegistry::Default().LoadTextureOrNull(name);
        // A failed load is stored as null too, so the name is not tried again every frame.
        it = sprites_.emplace(name, t ? Bitmap::FromTexture(*t) : nullptr).first;
        if (it->second) it->second->wrap = SampleWrap::Clamp;
    }
    return it->second.get();
}

void UiListPainter::Paint(const UiDrawList& list, Renderer& renderer) {
    float height = float(renderer.ScreenHeight());
    // Screen batches count y up from the bottom; the renderer's screen UI counts down from the top.
    Mat4 flip = glm::translate(Mat4(1.0f), Vec3(0.0f, height, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(1.0f, -1.0f, 1.0f));
    TextPainter* text = renderer.Text();
    if (text) text->NewFrame();
    for (const UiDrawBatch& batch : list.batches)
        for (const UiDrawItem& item : batch.items) {
            // Comes first, so an invisible world item does not get a list of its own.
            if (item.color.a <= 0.0f) continue;
            if (batch.space == UiSpace::World) {
                PaintItem(item, Mat4(1.0f), 1.0f, text, renderer.AddWorldUi(item.matrix));
                continue;
            }
            UiGeometry& ui = renderer.ScreenUi();
            Mat4 toScreen = flip * item.matrix;
            if (item.clipped) {
                Vec2 size = item.clip.Size();
                // The clip is already in screen pixels and skips item.matrix; with height 1080, y
                // 100 to 300 becomes top 780, height 200.
                ui.PushClip({item.clip.min.x, height - item.clip.max.y, size.x, size.y});
            }
            // The length of the mapped x axis is the number of pixels one unit covers, so text is
            // laid out at its size on screen instead of being stretched.
            PaintItem(item, toScreen, glm::length(Vec3(toScreen[0])), text, ui);
            if (item.clipped) ui.PopClip();
        }
    // PaintItem leaves its transform set; without this, later additions to the screen list would
    // be mapped by the last item's.
    renderer.ScreenUi().SetTransform(Mat4(1.0f));
}

void UiListPainter::PaintItem(const UiDrawItem& item, const Mat4& toOut, float pixelsPerUnit, TextPainter* text,
                              UiGeometry& out) {
    Vec2 size = item.rect.Size();
    if (item.kind == UiDrawItem::Kind::Quad) {
        out.SetTransform(toOut);
        UiRect rect{item.rect.min.x, item.rect.min.y, size.x, size.y};
        // The item's v grows upwards; image rows count from the top.
        Vec4 uv{item.uv.x, 1.0f - item.uv.y, item.uv.z, 1.0f - item.uv.w};
        const Bitmap* sprite = Sprite(item.sprite);
        if (item.radialAmount < 1.0f) {
            // The fill is worked out with y down; in the item's plane y is up, which swaps the
            // bottom and top starts and the turning sense.
            static constexpr int kFlipped[4] = {2, 1, 0, 3};
            // Origin 0 passes 2 and a clockwise item passes false; & 3 keeps the index inside the
            // table.
            out.AddFilledRect(rect, item.color, sprite, uv, UiFill::Radial360, item.radialAmount,
                              kFlipped[item.radialOrigin & 3], !item.radialClockwise);
        } else {
            out.AddRect(rect, item.color, sprite, uv);
        }
        return;
    }
    if (!text || item.text.empty() || item.fontSize <= 0 || pixelsPerUnit <= 0) return;
    // Lay the text out in pixels, from the rect's top-left corner, y down.
    float s = pixelsPerUnit;
    // With s = 2, layout point (20, 10) lands 10 units right of the rectangle's left edge and 5
    // below its top. The check above keeps s from being 0 in these divisions.
    out.SetTransform(toOut * glm::translate(Mat4(1.0f), Vec3(item.rect.min.x, item.rect.max.y, 0.0f)) *
                     glm::scale(Mat4(1.0f), Vec3(1.0f / s, -1.0f / s, 1.0f)));
    LayoutOptions options;
    // Size 12 at scale 1.5 gives 18; a size that rounds to 0 is raised to 1.
    options.pixelSize = std::max(1, int(std::lround(float(item.fontSize) * s)));
    options.language = item.language.empty() ? std::string_view("en") : std::string_view(item.language);
    options.wrap = item.wrap;
    if (item.rightToLeft) options.direction = TextDirection::RightToLeft;
    options.horizontal = Horizontal(item.alignment);
    options.vertical = Vertical(item.alignment);
    text->Paint(item.text, options, {0.0f, 0.0f, size.x * s, size.y * s}, item.color, out);
}

} // namespace engine
