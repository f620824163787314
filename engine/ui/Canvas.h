#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {

struct TouchTarget;

enum class CanvasMode : uint8_t { ScreenSpace, WorldSpace };

// The root of a UI tree (its object gets a RectTransform if it has none).
//
// Screen space: the canvas covers the screen; one canvas unit is ScaleFactor() pixels, scaled
// from referenceResolution so that a phone and a desktop window show the same layout.
// matchWidthOrHeight 0 follows the screen's width, 1 its height, values between blend the two
// (in log space, so 0.5 treats a twice-as-wide and a half-as-high screen alike). A UI element's
// world position is its screen position in pixels, origin bottom-left, y up, also under an object
// that moves (neither turned nor scaled).
//
// World space: the canvas's rect is its sizeDelta, placed by its Transform in the world (labels
// above cars, the number plate). World-space canvases are drawn but do not take touches.
//
// On a right-to-left UI a screen-space canvas shows its tree mirrored (see RectTransform).
//
// Canvases draw in sortOrder (then in the order they were enabled), each tree in sibling order.
class Canvas final : public Component {
public:
    CanvasMode mode = CanvasMode::ScreenSpace;
    int sortOrder = 0;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    float ScaleFactor(const Vec2& screen) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Lays the tree out for a screen of this size, mirrored for a right-to-left UI, and appends
    // what it draws and what catches touches (UiSystem runs this every frame).
    void Build(const Vec2& screen, bool rightToLeft, UiDrawBatch& batch, std::vector<TouchTarget>& targets);
};

} // namespace engine
