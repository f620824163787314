#pragma once
#include "engine/render/Bitmap.h"
#include "engine/ui/UiDrawList.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Renderer;
class TextPainter;
class UiGeometry;

// Draws the UI toolkit's draw list with the renderer: screen batches (pixels, y up) into the screen
// UI, each world item into a UI list placed in the world by its matrix. Sprites are loaded from the
// assets by name (once; a missing or damaged one draws as a plain colour); text is laid out by the
// renderer's text painter at the item's size in pixels.
class UiListPainter {
public:
    void Paint(const UiDrawList& list, Renderer& renderer);

private:
    // toOut maps the item's plane into out's space; pixelsPerUnit sizes its text.
    void PaintItem(const UiDrawItem& item, const Mat4& toOut, float pixelsPerUnit, TextPainter* text, UiGeometry& out);
    const Bitmap* Sprite(const std::string& name);

    std::map<std::string, std::shared_ptr<Bitmap>, std::less<>> sprites_;
};

} // namespace engine
