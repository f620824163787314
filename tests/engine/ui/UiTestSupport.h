/*
 * Gives each test its own engine with one canvas, and short ways to place elements under it, run a
 * frame and tap. Tests call Make, then Frame to lay the screen out, and only then send pointers.
 */
#pragma once
// Small helpers for building screens in code and poking them with pointers.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

using namespace engine;

// The size is added to the span between the anchors: with anchors at 0 and 1, {-40, -20} is the
// parent's size less 40 and 20.
struct Placement {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f, 100.0f};
};

inline RectTransform* Place(GameObject& o, const Placement& p) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.size);
    rt->SetAnchoredPosition(p.position);
    return rt;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() : ui(UiSystem::Of(engine)) {
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A null parent puts the element directly on the canvas.
    GameObject* Make(const std::string& name, GameObject* parent, const Placement& p = {}) {
        GameObject* o = GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        Place(*o, p);
        return o;
    }
    // A frame lays the screen out, as the platform's loop would before the next input.
    void Frame() { engine.Frame(0.02f); }
    void Tap(int id, const Vec2& at) {
        ui.Events().PointerDown(id, at);
        ui.Events().PointerUp(id, at);
    }
    static Vec2 Centre(const GameObject& o) {
        return o.GetComponent<RectTransform>()->ScreenBounds().Center();
    }

    // Must stay declared before ui, whose initialiser uses it.
    Engine engine;
    UiSystem& ui;
    GameObject* canvasObject;
    Canvas* canvas;
};

} // namespace uitest
