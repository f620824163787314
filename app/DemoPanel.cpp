/*
 * Builds a tree of UI objects in one go, then animates it by writing nothing but fill amounts and
 * group alphas. Build is static: it puts a DemoPanel on the canvas root and hands it pointers to
 * the bar, the dial and the icon rows. Update relies on those pointers, so a panel has to be made
 * through Build.
 */
#include "app/DemoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

using namespace engine;

namespace {

// An element pinned by its top-left corner at (x, y) pixels from its parent's top left.
GameObject* Element(const char* name, Transform& parent, float x, float y, float w, float h) {
    GameObject* o = GameObject::Create(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({w, h});
    // Callers give y downwards from the parent's top, while the anchored position counts upwards,
    // so 44 becomes -44.
    rt->SetAnchoredPosition({x, -y});
    return o;
}

Image* Fill(GameObject* o, const Vec4& color) {
    auto* image = o->AddComponent<Image>();
    image->color = color;
    return image;
}

Label* Text(GameObject* o, const char* text, const char* language, TextAnchor alignment) {
    auto* label = o->AddComponent<Label>();
    label->text = text;
    label->language = language;
    label->fontSize = 22;
    label->alignment = alignment;
    label->wrap = false;
    return label;
}

} // namespace

void DemoPanel::Build() {
    GameObject* root = GameObject::Create("UI");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    Transform& screen = root->transform();
    auto* self = root->AddComponent<DemoPanel>();

    GameObject* panel = Element("Panel", screen, kPanelTopLeft.x, kPanelTopLeft.y, kPanelSize.x, kPanelSize.y);
    Fill(panel, kPanelColor);
    GameObject* title = Element("Title", panel->transform(), 0, 0, kPanelSize.x, 36);
    Fill(title, {0.18f, 0.42f, 0.85f, 1.0f});
    Text(Element("Caption", title->transform(), 12, 3, 416, 30), "citydrive \u2014 renderer and UI", "en",
         TextAnchor::MiddleLeft);
    Text(Element("Arabic", panel->transform(), 20, 44, 300, 30),
         "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a \u0627\u0644\u0645\u062f\u064a\u0646\u0629", "ar",
         TextAnchor::MiddleRight);
    Text(Element("Thai", panel->transform(), 20, 76, 300, 30),
         "\u0e22\u0e34\u0e19\u0e14\u0e35\u0e15\u0e49\u0e2d\u0e19\u0e23\u0e31\u0e1a\u0e2a\u0e39\u0e48\u0e40\u0e21\u0e37\u0e2d\u0e07",
         "th", TextAnchor::MiddleLeft);
    Text(Element("Japanese", panel->transform(), 20, 108, 300, 30), "\u8857\u3078\u3088\u3046\u3053\u305d", "ja",
         TextAnchor::MiddleLeft);

    GameObject* bar = Element("Bar", panel->transform(), 20, 150, 300, 18);
    Fill(bar, {0.2f, 0.24f, 0.32f, 1.0f});
    // The fill is a child as large as its track, so the darker track shows wherever fillAmount
    // leaves the fill out. The dial works the same way.
    self->bar_ = Fill(Element("Fill", bar->transform(), 0, 0, 300, 18), {0.3f, 0.85f, 0.45f, 1.0f});
    self->bar_->fillMethod = FillMethod::Horizontal;
    GameObject* dial = Element("Dial", panel->transform(), 350, 120, 64, 64);
    Fill(dial, {0.2f, 0.24f, 0.32f, 1.0f});
    self->dial_ = Fill(Element("Sweep", dial->transform(), 0, 0, 64, 64), {1.0f, 0.75f, 0.2f, 1.0f});
    self->dial_->fillMethod = FillMethod::Radial360;
    self->dial_->fillOrigin = 2;

    // Icons along the bottom, four rows fading in turn.
    GameObject* icons = GameObject::Create("Icons", &screen);
    // The anchors span the parent's bottom edge, so a width delta of 0 means the full width; the
    // strip starts 24 above that edge.
    auto* rt = icons->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, 112});
    rt->SetAnchoredPosition({0, 24});
    const int perRow = 49;
    // Runs until kIcons is used up: 190 icons at 49 a row give rows of 49, 49, 49 and 43.
    for (int row = 0; row * perRow < kIcons; ++row) {
        GameObject* line = Element("Row", icons->transform(), 24, float(row) * 22.0f, 1100, 18);
        // One group per row lets Update fade all its icons with a single alpha; the order in rows_
        // sets each row's phase.
        self->rows_.push_back(line->AddComponent<FadeGroup>());
        for (int col = 0; col < perRow && row * perRow + col < kIcons; ++col)
            Fill(Element("Icon", line->transform(), float(col) * 22.0f, 0, 18, 18),
                 {0.3f + 0.7f * float(col) / perRow, 0.5f, 1.0f - 0.15f * float(row), 1.0f});
    }
}

void DemoPanel::Update() {
    float t = Time::time();
    bar_->fillAmount = 0.5f + 0.5f * std::sin(t * 0.8f);
    // Sweeps from 0.05 to just under 1 and jumps back every 4 seconds. At t = 6 the remainder of
    // 1.5 is 0.5, which gives 0.525.
    dial_->fillAmount = 0.05f + 0.95f * std::fmod(t * 0.25f, 1.0f);
    // Alpha stays between 0.1 and 1, so no row vanishes; each row runs one radian, or half a
    // second, ahead of the row before it.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->alpha = 0.55f + 0.45f * std::sin(t * 2.0f + float(i));
}
