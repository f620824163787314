#pragma once
// Where a finger can press on a UI tree: every shown control that takes a press or a drag
// (buttons, toggles, sliders, input fields, dropdowns, scroll views, pointer event triggers), with
// the box around the graphics that send their touches to it. And what is wrong with them for a
// thumb on a phone: about 0.07 mm per canvas unit on a 6.5-inch 2400 x 1080 screen, so a control
// needs 130 units (9 mm) both ways and some room between it and its neighbours.
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct TouchArea {
    engine::GameObject* control = nullptr;
    engine::Rect rect; // canvas units
};

inline constexpr float kThumbSize = 130.0f; // canvas units
inline constexpr float kThumbGap = 16.0f;   // canvas units between neighbours
inline constexpr float kRounding = 0.5f;    // canvas units a scaled canvas may lose to float rounding

inline std::string PathOf(const engine::GameObject& o) {
    const engine::Transform* parent = o.transform().Parent();
    return parent ? PathOf(parent->gameObject()) + "/" + o.Name() : o.Name();
}

// The control that takes a touch on this object: the nearest one on it or above it.
inline engine::PointerHandler* ControlOf(engine::GameObject& o) {
    for (engine::Transform* t = &o.transform(); t; t = t->Parent())
        if (auto* h = t->gameObject().GetComponent<engine::PointerHandler>()) return h;
    return nullptr;
}

// pixelsPerUnit: the canvas's scale on the screen it was laid out for.
inline std::vector<TouchArea> TouchAreas(engine::GameObject& root, float pixelsPerUnit) {
    std::vector<TouchArea> areas;
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        auto* control = o.GetComponent<engine::PointerHandler>();
        auto* selectable = dynamic_cast<engine::Selectable*>(control);
        if (control && control->Enabled() && !(selectable && !selectable->interactable)) {
            TouchArea area{&o, {}};
            bool any = false;
            std::function<void(engine::GameObject&)> gather = [&](engine::GameObject& g) {
                if (!g.ActiveInHierarchy()) return;
                auto* graphic = g.GetComponent<engine::Graphic>();
                auto* rt = g.GetComponent<engine::RectTransform>();
                if (graphic && graphic->raycastTarget && rt && ControlOf(g) == control) {
                    engine::Rect r = rt->ScreenBounds();
                    r.min /= pixelsPerUnit;
                    r.max /= pixelsPerUnit;
                    area.rect = any ? engine::Rect{glm::min(area.rect.min, r.min), glm::max(area.rect.max, r.max)} : r;
                    any = true;
                }
                for (engine::Transform* child : g.transform().Children()) gather(child->gameObject());
            };
            gather(o);
            areas.push_back(area);
        }
        for (engine::Transform* child : o.transform().Children()) visit(child->gameObject());
    };
    visit(root);
    return areas;
}

inline bool IsAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::Transform* t = b.transform().Parent(); t; t = t->Parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// One line per fault: an area below kThumbSize either way, or two areas that may show together
// closer than kThumbGap. A control inside another (the items of a scroll view) is no neighbour of it.
inline std::vector<std::string> ThumbProblems(
    const std::vector<TouchArea>& areas,
    const std::function<bool(const TouchArea&, const TouchArea&)>& showTogether = [](const TouchArea&, const TouchArea&) { return true; }) {
    std::vector<std::string> problems;
    for (const TouchArea& a : areas) {
        engine::Vec2 size = a.rect.Size();
        if (size.x + kRounding < kThumbSize || size.y + kRounding < kThumbSize)
            problems.push_back(PathOf(*a.control) + " is " + std::to_string(std::lround(size.x)) + " x " + std::to_string(std::lround(size.y)));
    }
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
            const TouchArea &a = areas[i], &b = areas[j];
            if (IsAncestor(*a.control, *b.control) || IsAncestor(*b.control, *a.control) || !showTogether(a, b)) continue;
            float dx = std::max(b.rect.min.x - a.rect.max.x, a.rect.min.x - b.rect.max.x);
            float dy = std::max(b.rect.min.y - a.rect.max.y, a.rect.min.y - b.rect.max.y);
            float gap = std::max(dx, dy);
            if (gap + kRounding < kThumbGap)
                problems.push_back(PathOf(*a.control) + " and " + PathOf(*b.control) + " are " + std::to_string(std::lround(gap)) + " apart");
        }
    return problems;
}
