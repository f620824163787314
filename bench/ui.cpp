// The UI's per-frame work: laying out a screen and hit-testing pointers.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// Anchors are fractions of the parent. The size is passed on as a size delta, so elements
// stretched between their anchors give zero or a negative margin, as the panels do with -10.
GameObject* Element(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                    Vec2 size) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

// A screen of 311 elements: 10 panels under fade groups, each with a title, 12 buttons with
// labels and a stack of 2 chat bubbles fitted to their text.
GameObject* BuildScreen() {
    // The count: a panel, its title, 12 buttons with a text each, the chat list and 2 bubbles with
    // a text each make 1 + 1 + 24 + 1 + 4 = 31 elements; ten panels and this root make 311.
    GameObject* root = GameObject::Create("Screen");
    root->AddComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
        // Each panel takes a tenth of the width at full height: panel 3 spans 0.3 to 0.4.
        GameObject* panel = Element("Panel", *root, {0.1f * p, 0}, {0.1f * p + 0.1f, 1}, {0, 0}, {-10, -10});
        panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        panel->AddComponent<FadeGroup>()->alpha = 0.9f;
        auto* title = Element("Title", *panel, {0, 1}, {1, 1}, {0, -30}, {0, 60})->AddComponent<Label>();
        title->text = "PANEL " + std::to_string(p);
        title->bestFit = true;
        for (int b = 0; b < 12; ++b) {
            // Buttons are 50 high at a step of 60, which leaves a gap of 10: button 0 sits at
            // -100, button 11 at -760.
            GameObject* button = Element("Button", *panel, {0, 1}, {1, 1}, {0, -100.0f - 60 * b}, {-20, 50});
            button->AddComponent<Image>()->sprite = "Button";
            button->AddComponent<Button>();
            auto* label = Element("Text", *button, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Label>();
            label->text = "Button " + std::to_string(b);
            label->alignment = TextAnchor::MiddleCenter;
            }
        GameObject* list = Element("Chat", *panel, {0, 0}, {1, 0}, {0, 150}, {0, 300});
        list->AddComponent<VerticalLayoutGroup>()->spacing = 10;
        for (int m = 0; m < 2; ++m) {
            // The bubble starts with no height of its own. Its layout group asks the text for its
            // preferred height and the fitter applies it, so the text has to be measured before
            // the list can stack the bubbles.
            GameObject* bubble = Element("Bubble", *list, {0, 1}, {1, 1}, {0, 0}, {0, 0});
            bubble->AddComponent<Image>();
            bubble->AddComponent<VerticalLayoutGroup>()->childControlHeight = true;
            bubble->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
            Element("Text", *bubble, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Label>()->text =
                "See you at the garage in five minutes, bring the car!";
            }
    }
    return root;
}

// Times Layout alone on an unchanged screen, called directly rather than through a whole frame.
void BM_LayOutAScreenOf300Elements(benchmark::State& state) {
    // The engine comes first: the objects are created without being handed one, so it must already
    // exist.
    Engine engine;
    UiSystem& ui = UiSystem::Of(engine);
    BuildScreen();
    // A full frame before timing, so that first-time work on the new objects stays out of the
    // measurement.
    engine.Frame(0.02f);
    for (auto _ : state) {
        ui.Layout();
        benchmark::DoNotOptimize(ui.DrawList().batches.data());
    }
    state.counters["elements"] = static_cast<double>(engine.Objects().size());
    // Reads the first batch without a check, so the screen must have drawn something by now.
    state.counters["drawItems"] = static_cast<double>(ui.DrawList().batches[0].items.size());
}
BENCHMARK(BM_LayOutAScreenOf300Elements)->Unit(benchmark::kMicrosecond);

// 500 catching images, and a pointer that must be tested against all of them: it lands on the
// bottom-most one.
void BM_HitTestAgainst500Elements(benchmark::State& state) {
    Engine engine;
    UiSystem& ui = UiSystem::Of(engine);
    GameObject* root = GameObject::Create("Screen");
    root->AddComponent<Canvas>();
    GameObject* bottom = Element("Bottom", *root, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    bottom->AddComponent<Image>();
    for (int i = 1; i < 500; ++i) {
        // A grid of 25 columns in cells of 70 by 45, with panels of 60 by 40, so none overlap:
        // panel 1 is at (170, 100), panel 499 at (1780, 955). None reaches the pointer at (5, 5),
        // so the search has to go past all of them to the first image.
        GameObject* panel = Element("Panel", *root, {0, 0}, {0, 0}, {100.0f + 70 * (i % 25), 100.0f + 45 * (i / 25)}, {60, 40});
        panel->AddComponent<Image>();
    }
    engine.Frame(0.02f);
    const Vec2 onBottom(5, 5);
    // Checked once outside the timed loop and reported as a counter: 1 means the pointer found the
    // bottom image, 0 that the times describe some other search.
    bool hitBottom = ui.HitTest(onBottom) == bottom->GetComponent<Image>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.HitTest(onBottom));
    state.counters["hitsBottom"] = hitBottom;
}
BENCHMARK(BM_HitTestAgainst500Elements)->Unit(benchmark::kMicrosecond);

// A tap through the event system: two hit tests, handler lookup, press and click.
void BM_TapAButtonAmong500(benchmark::State& state) {
    Engine engine;
    UiSystem& ui = UiSystem::Of(engine);
    GameObject* root = GameObject::Create("Screen");
    root->AddComponent<Canvas>();
    GameObject* target = Element("Target", *root, {0, 0}, {0, 0}, {50, 50}, {60, 60});
    target->AddComponent<Image>();
    int clicks = 0;
    // The handler holds a reference to the local counter, so taps may only be sent while this
    // function runs.
    target->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
    // The other images start at 200 in both directions, well clear of the target around (50, 50),
    // so they add to the search without taking the tap.
    for (int i = 1; i < 500; ++i)
        Element("Panel", *root, {0, 0}, {0, 0}, {200.0f + 60 * (i % 25), 200.0f + 40 * (i / 25)}, {50, 30})
            ->AddComponent<Image>();
    engine.Frame(0.02f);
    for (auto _ : state) {
        // Press and release use the same pointer and the same point, so each pair is one complete
        // click on the target.
        ui.Events().PointerDown(0, {50, 50});
        ui.Events().PointerUp(0, {50, 50});
    }
    // Reports 1 only if the clicks equal the iterations, so a lost or doubled click shows up as 0.
    state.counters["clicks"] = clicks == static_cast<int>(state.iterations());
}
BENCHMARK(BM_TapAButtonAmong500)->Unit(benchmark::kMicrosecond);

} // namespace
