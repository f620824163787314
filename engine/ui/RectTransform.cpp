/*
 * Turns authored anchors, pivot, size delta and anchored position into a size and a Transform
 * position. The setters read the current anchored position, change a field and pass both to Fit,
 * which refreshes the cached size and anchor reference. The anchored position itself is not
 * stored: it is recovered from the Transform and that cached reference. Mirroring is applied only
 * while placing, so the authored fields stay untouched.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Vec2 RectTransform::AnchoredPosition() const { return Placed(Vec2(transform().LocalPosition()) - anchorRef_); }

void RectTransform::SetMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    // Must be read before the flag flips, because the conversion back to authored form depends on
    // the mirroring under which the position was written.
    Vec2 anchored = AnchoredPosition();
    mirrored_ = mirrored;
    Fit(ParentRect(), anchored);
}

void RectTransform::PlacedAnchors(const Rect& p, Vec2& lo, Vec2& hi) const {
    Vec2 min = anchorMin_, max = anchorMax_;
    if (mirrored_) {
        // Reflection swaps the two ends: authored 0..0.25 becomes 0.75..1, so min stays below max.
        min.x = 1.0f - anchorMax_.x;
        max.x = 1.0f - anchorMin_.x;
    }
    lo = p.min + min * p.Size();
    hi = p.min + max * p.Size();
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().Parent();
    const RectTransform* rt = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    // Without a parent rect the anchor area is empty at the origin, so the size equals sizeDelta
    // alone.
    return rt ? rt->LocalRect() : Rect{};
}

void RectTransform::Fit(const Rect& p, const Vec2& anchored) {
    Vec2 lo, hi;
    PlacedAnchors(p, lo, hi);
    size_ = (hi - lo) + sizeDelta_;
    anchorRef_ = lo + (hi - lo) * PlacedPivot();
    Vec3 local = transform().LocalPosition();
    Vec2 want = anchorRef_ + Placed(anchored);
    // Writes only on a real change, so repeated layout passes leave a settled Transform untouched.
    if (local.x != want.x || local.y != want.y) transform().SetLocalPosition(Vec3(want, local.z));
}

// The anchored position is taken against the reference of the previous fit, before Fit replaces
// it, so the offset survives a change of the parent's rect.
void RectTransform::Place(const Rect& parentRect) { Fit(parentRect, AnchoredPosition()); }

void RectTransform::SetAnchorMin(const Vec2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const Vec2& v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    Vec2 anchored = AnchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Fit(ParentRect(), anchored);
}

void RectTransform::SetPivot(const Vec2& v) {
    Vec2 anchored = AnchoredPosition();
    pivot_ = v;
    Fit(ParentRect(), anchored);
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    Vec2 anchored = AnchoredPosition();
    sizeDelta_ = v;
    Fit(ParentRect(), anchored);
}

void RectTransform::SetAnchoredPosition(const Vec2& v) { Fit(ParentRect(), v); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = ParentRect();
    Vec2 delta = sizeDelta_;
    // In a parent 400 wide with anchors 0.25..0.75 the anchor area is 200, so asking for 300 gives
    // a delta of 100.
    delta[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * p.Size()[axis];
    Vec2 anchored = AnchoredPosition();
    sizeDelta_ = delta;
    Fit(p, anchored);
}

void RectTransform::SetSize(const Vec2& size) {
    Rect p = ParentRect();
    Vec2 anchored = AnchoredPosition();
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * p.Size();
    Fit(p, anchored);
}

void RectTransform::SetRectInParent(const Rect& r) {
    Rect p = ParentRect();
    Vec2 lo, hi;
    PlacedAnchors(p, lo, hi);
    sizeDelta_ = r.Size() - (hi - lo);
    Vec2 pivot = PlacedPivot();
    Vec2 ref = lo + (hi - lo) * pivot;
    // The offset from the reference to the wanted pivot is as seen on screen. Placed is its own
    // inverse, so it yields the authored value here and Fit turns it back.
    Fit(p, Placed(r.min + pivot * r.Size() - ref));
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Mat4& m = transform().LocalToWorldMatrix();
    Rect r = LocalRect();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

Rect RectTransform::ScreenBounds() const {
    auto corners = WorldCorners();
    Rect r{Vec2(corners[0]), Vec2(corners[0])};
    for (const Vec3& c : corners) {
        r.min = glm::min(r.min, Vec2(c));
        r.max = glm::max(r.max, Vec2(c));
    }
    return r;
}

bool RectTransform::ScreenToLocal(const Mat4& m, const Vec2& screen, Vec2& local) {
    // o + u * ex + v * ey = (screen, any z): solve the 2 x 2 system in x and y.
    Vec2 ex(m[0]), ey(m[1]), o(m[3]);
    float det = ex.x * ey.y - ey.x * ex.y;
    // A near-zero determinant means the rect's axes project onto one line, so no unique point
    // exists; local is left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 d = screen - o;
    local = Vec2((d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det);
    return true;
}

} // namespace engine
