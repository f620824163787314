#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

// The rectangle of a UI element, placed in its parent's rectangle.
//
// The anchors are fractions of the parent's rect (anchorMin = anchorMax pins a point, different
// values stretch). The element's size is the anchor area's size plus sizeDelta. The pivot is a
// fraction of the element's own rect; anchoredPosition is where the pivot sits relative to the
// pivot's spot in the anchor area. Rotation and scale are the Transform's, around the pivot.
//
// The object's Transform holds the result as its local position (z is left alone), so world
// positions are plain Transform positions: on a screen-space canvas, pixels. Moving the Transform
// directly moves anchoredPosition with it. Rect values are kept up to date by every setter and
// by the layout pass each frame (which follows changes of the parents' rects).
//
// Mirrored (right-to-left screens), the element is placed as if its anchors, pivot and anchored
// x were reflected inside its parent's rect; the values read and set here stay as authored, so
// mirroring back restores the layout. The layout pass mirrors every element of a screen-space
// canvas while the UI is right-to-left, except where mirror is false: that element and all under
// it keep the authored left-to-right placement (a map, a number plate, the driving pedals).
class RectTransform final : public Component {
public:
    bool mirror = true;
    bool Mirrored() const { return mirrored_; }
    void SetMirrored(bool mirrored);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition() const;
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);

    // The rect's size and the rect itself in the element's own units, the pivot at (0, 0).
    Vec2 Size() const { return size_; }
    Rect LocalRect() const { return {-PlacedPivot() * size_, (Vec2(1.0f) - PlacedPivot()) * size_}; }
    // Sets sizeDelta so the rect gets this size along an axis (0: x, 1: y) under the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(const Vec2& size);
    // Puts the rect at r in the parent's rect space, keeping the anchors (for layout groups).
    void SetRectInParent(const Rect& r);
    // The size the rect would have inside a parent rect of this size.
    Vec2 SizeIn(const Vec2& parentSize) const { return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_; }

    // Corners in world space (pixels on a screen-space canvas): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // The smallest axis-aligned rect around the world corners, in x and y (pixels on screen).
    Rect ScreenBounds() const;
    // The point of this rect's plane under a screen pixel, looking along +z (screen-space
    // canvases); false when the rect is seen edge-on.
    bool ScreenToLocal(const Vec2& screen, Vec2& local) const { return ScreenToLocal(transform().LocalToWorldMatrix(), screen, local); }
    static bool ScreenToLocal(const Mat4& localToWorld, const Vec2& screen, Vec2& local);

    // Follows the parent's current rect (the layout pass).
    void Place(const Rect& parentRect);
    Rect ParentRect() const;

private:
    // Sizes the rect inside parentRect and puts its pivot at anchored from the anchors.
    void Fit(const Rect& parentRect, const Vec2& anchored);
    // The anchor area's corners in the parent's rect, and the pivot, as placed (mirrored or not).
    void PlacedAnchors(const Rect& parentRect, Vec2& lo, Vec2& hi) const;
    Vec2 PlacedPivot() const { return mirrored_ ? Vec2(1.0f - pivot_.x, pivot_.y) : pivot_; }
    // Between an anchored position as authored and its offset on screen.
    Vec2 Placed(const Vec2& v) const { return mirrored_ ? Vec2(-v.x, v.y) : v; }

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 size_{100.0f, 100.0f};
    Vec2 anchorRef_{0.0f}; // where anchoredPosition (0, 0) puts the pivot, in the parent's space
    bool mirrored_ = false;
};

} // namespace engine
