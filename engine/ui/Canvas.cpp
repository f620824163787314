#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchTarget.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

namespace engine {

namespace {

struct Pass {
    UiDrawBatch& batch;
    std::vector<TouchTarget>* targets; // null on world-space canvases
    // Scratch stacks: each element's UI children and graphics, found once per element and
    // popped when it is done.
    std::vector<RectTransform*> children;
    std::vector<Graphic*> graphics;
};

struct Inherited {
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
    bool mirrorChildren = false; // right-to-left, unless an element above opted out
};

// The parts of one element the pass needs, found in one walk over its components; its enabled
// graphics go on the pass's stack.
struct Parts {
    const ContentSizeFitter* fitter = nullptr;
    const VerticalLayoutGroup* group = nullptr;
    bool mask = false;
    float alpha = 1.0f;
};

Parts FindParts(const GameObject& o, std::vector<Graphic*>& graphics) {
    Parts p;
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        Component* raw = c.get();
        if (ComponentAs<RectTransform>(raw)) continue; // every element has one
        if (auto* f = ComponentAs<const ContentSizeFitter>(raw))
            p.fitter = f;
        else if (auto* group = ComponentAs<const VerticalLayoutGroup>(raw))
            p.group = group;
        else if (auto* fade = ComponentAs<const FadeGroup>(raw))
            p.alpha *= fade->alpha;
        else if (ComponentAs<const RectMask>(raw))
            p.mask = true;
        else if (auto* g = dynamic_cast<Graphic*>(raw))
            graphics.push_back(g);
    }
    return p;
}

// The children of an element that the layout pass visits, pushed on the pass's stack.
void PushUiChildren(RectTransform& rt, std::vector<RectTransform*>& children) {
    for (Transform* t : rt.transform().Children()) {
        GameObject& child = t->gameObject();
        if (!child.ActiveSelf() || child.IsDestroyed()) continue;
        RectTransform* crt = child.GetComponent<RectTransform>();
        if (!crt || child.GetComponent<Canvas>()) continue; // not UI, or a canvas of its own
        children.push_back(crt);
    }
}

void Visit(RectTransform& rt, const Rect& parentRect, Inherited in, Pass& pass) {
    GameObject& o = rt.gameObject();
    rt.Place(parentRect);
    // Indices, not iterators: the visits below grow the stacks.
    const size_t firstChild = pass.children.size();
    PushUiChildren(rt, pass.children);
    const size_t endChild = pass.children.size();
    // Before a layout group places the children: it places them as they will be shown.
    for (size_t i = firstChild; i < endChild; ++i) {
        RectTransform& child = *pass.children[i];
        child.SetMirrored(in.mirrorChildren && child.mirror);
    }
    const size_t firstGraphic = pass.graphics.size();
    Parts parts = FindParts(o, pass.graphics);
    const size_t endGraphic = pass.graphics.size();
    if (parts.fitter) parts.fitter->Apply(rt);
    if (parts.group) parts.group->Arrange(rt);
    in.alpha *= parts.alpha;

    const Mat4& matrix = rt.transform().LocalToWorldMatrix();
    const Rect rect = rt.LocalRect();
    for (size_t i = firstGraphic; i < endGraphic; ++i) {
        Graphic* g = pass.graphics[i];
        g->Draw({matrix, rect, in.alpha, in.clipped, in.clip, rt.Mirrored(), pass.batch});
        if (pass.targets) pass.targets->push_back({g, matrix, rect, in.clipped, in.clip});
    }
    pass.graphics.resize(firstGraphic);
    if (parts.mask && pass.targets) {
        Rect bounds = rt.ScreenBounds();
        in.clip = in.clipped ? Rect::Intersect(in.clip, bounds) : bounds;
        in.clipped = true;
    }
    for (size_t i = firstChild; i < endChild; ++i) {
        RectTransform& child = *pass.children[i];
        Inherited below = in;
        below.mirrorChildren = child.Mirrored();
        Visit(child, rect, below, pass);
    }
    pass.children.resize(firstChild);
}

} // namespace

float Canvas::ScaleFactor(const Vec2& screen) const {
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Of(gameObject().engine()).Add(*this); }
void Canvas::OnDisable() { UiSystem::Of(gameObject().engine()).Remove(*this); }

void Canvas::Build(const Vec2& screen, bool rightToLeft, UiDrawBatch& batch, std::vector<TouchTarget>& targets) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    batch.sortOrder = sortOrder;
    batch.space = mode == CanvasMode::ScreenSpace ? UiSpace::Screen : UiSpace::World;
    Pass pass{batch, mode == CanvasMode::ScreenSpace ? &targets : nullptr, {}, {}};
    if (mode == CanvasMode::ScreenSpace) {
        float scale = ScaleFactor(screen);
        Transform& t = transform();
        if (t.LocalScale() != Vec3(scale, scale, 1.0f)) t.SetLocalScale(Vec3(scale, scale, 1.0f));
        if (t.LocalRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
        // The screen places the canvas, wherever the object it hangs under stands (a re-centred
        // world moves every root); that object is neither turned nor scaled.
        const Vec3 under = t.Parent() ? t.Parent()->Position() : Vec3(0.0f);
        if (t.LocalPosition().z != -under.z) t.SetLocalPosition(Vec3(Vec2(t.LocalPosition()), -under.z));
        rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rt->SetPivot(Vec2(0.5f));
        rt->SetSizeDelta(screen / scale);
        rt->SetAnchoredPosition(screen * 0.5f - Vec2(under));
    }
    // World-space canvases belong to the 3D world (plates, labels over cars): never mirrored.
    Inherited root;
    root.mirrorChildren = rightToLeft && mode == CanvasMode::ScreenSpace && rt->mirror;
    Visit(*rt, rt->ParentRect(), root, pass);
}

} // namespace engine
