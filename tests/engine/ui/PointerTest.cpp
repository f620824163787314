/*
 * Drives the UI's pointer events by hand and checks which element answers: taps through covers,
 * clicks, slider drags, scrolling, raw triggers and the one-frame release flag. The tests build
 * their elements under the fixture's canvas and run a frame before touching them, so that there is
 * a laid-out screen to hit. Pointer calls take effect at once, while draw lists, tints and layout
 * are read after a further frame. Positions are in pixels from the bottom-left, one to a canvas
 * unit here.
 */
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

#include <functional>
#include <string>
#include <vector>

using namespace uitest;

namespace {

using Pointers = UiTest;

// Offers Press as a named operation, so that a button's binding can reach it by object name and
// operation name alone.
struct Counter : Component {
    int calls = 0;
    void Press() { ++calls; }
    CD_OPERATIONS(Counter, {"Press", &Counter::Press})
};

TEST_F(Pointers, AlphaMultipliesDownFadeGroups) {
    GameObject* outer = Make("Outer", nullptr);
    outer->AddComponent<FadeGroup>()->alpha = 0.5f;
    GameObject* inner = Make("Inner", outer);
    inner->AddComponent<FadeGroup>()->alpha = 0.5f;
    auto* image = Make("Image", inner)->AddComponent<Image>();
    image->color = {1, 0.5f, 0.25f, 0.8f};
    auto* beside = Make("Beside", outer)->AddComponent<Image>();
    Frame();
    const auto& items = ui.DrawList().batches.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    // 0.8 x 0.5 x 0.5 gives 0.2, as the image sits below both groups.
    EXPECT_EQ(items[0].color, Vec4(1, 0.5f, 0.25f, 0.8f * 0.25f)) << "RGB kept, alpha times both groups";
    // Beside is under the outer group only, so its default alpha of 1 is halved once.
    EXPECT_EQ(items[1].color.a, 0.5f);
    beside->color.a = 0.5f;
    outer->GetComponent<FadeGroup>()->alpha = 0;
    Frame();
    // The list is read again after the new frame. A fully faded image keeps its place in it, so
    // index 1 is still Beside.
    EXPECT_EQ(ui.DrawList().batches.at(0).items.at(1).color.a, 0.0f);
}

// A button under a full-screen cover; each case changes the cover so that taps go through it or not.
TEST_F(Pointers, HiddenOrNonCatchingElementsLetTapsThrough) {
    struct Case {
        const char* name;
        std::function<void(GameObject& cover)> change;
        bool reachesButton;
    };
    const Case cases[] = {
        {"a catching cover", [](GameObject&) {}, false},
        {"a see-through cover still catches", [](GameObject& c) { c.GetComponent<Image>()->color.a = 0; }, false},
        {"a hidden cover", [](GameObject& c) { c.SetActive(false); }, true},
        {"a cover that does not catch touches", [](GameObject& c) { c.GetComponent<Image>()->raycastTarget = false; }, true},
        {"a cover whose image is switched off", [](GameObject& c) { c.GetComponent<Image>()->SetEnabled(false); }, true},
        {"a cover in a fade group that does not block", [](GameObject& c) { c.AddComponent<FadeGroup>()->blocksTouches = false; }, true},
        {"a cover below a fade group that does not block",
         [](GameObject& c) { c.transform().Parent()->gameObject().AddComponent<FadeGroup>()->blocksTouches = false; }, true},
        {"a cover in an invisible fade group still blocks", [](GameObject& c) { c.AddComponent<FadeGroup>()->alpha = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Make("Screen", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        GameObject* buttonObject = Make("Button", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        buttonObject->AddComponent<Image>();
        auto* button = buttonObject->AddComponent<Button>();
        int clicks = 0;
        button->onClick.push_back([&] { ++clicks; });
        // The holder comes after the button, so the cover inside it lies on top. It also gives one
        // case a parent to put a fade group on without touching the button.
        GameObject* holder = Make("Holder", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        GameObject* cover = Make("Cover", holder, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        cover->AddComponent<Image>();
        c.change(*cover);
        Frame();
        // The screen's centre, which is inside both the button (860 to 1060 across) and the
        // full-screen cover.
        Tap(0, {960, 540});
        EXPECT_EQ(clicks, c.reachesButton ? 1 : 0);
        // Take the whole screen down before the next case: the button's callback refers to this
        // pass's clicks, and a leftover cover could catch the next tap.
        Destroy(root);
        Frame();
    }
}

// The button covers 100 to 300 across and 100 to 200 up, so (200, 150) is its middle and (600,
// 150) is well outside.
TEST_F(Pointers, ClicksNeedARelease_OverAnInteractableControl) {
    GameObject* o = Make("Button", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.push_back([&] { ++clicks; });
    GameObject* named = GameObject::Create("Controller");
    auto* counter = named->AddComponent<Counter>();
    named->SetActive(false); // bound operations run on hidden objects too
    button->bindings.push_back({"Controller", "Press"});
    Frame();

    // One tap runs both the callback in onClick and the operation bound by name.
    Tap(0, {200, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->calls, 1);

    ui.Events().PointerDown(0, {200, 150});
    ui.Events().PointerMove(0, {200, 150});
    EXPECT_TRUE(button->IsPressed());
    ui.Events().PointerUp(0, {600, 150}); // released elsewhere
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    auto* group = o->AddComponent<FadeGroup>();
    group->interactable = false;
    // No frame runs between the change and the tap: the group's switch counts from the moment it
    // is set. The tint below does get a frame first.
    Tap(0, {200, 150});
    EXPECT_EQ(clicks, 1) << "a fade group that is not interactable switches the button off";
    Frame();
    EXPECT_EQ(o->GetComponent<Image>()->Tint(), button->tint.disabled);
    group->interactable = true;
    button->interactable = false;
    // Click() reports whether the click went through. The refused one leaves the count at 1 and
    // the accepted one brings it to 2.
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 2);

    // A binding that finds no target is logged and the click goes on: the first names a missing
    // object, the second a missing operation, and both messages must appear after one click.
    ScopedLogCapture log;
    button->bindings = {{"Nobody", "Press"}, {"Controller", "Nothing"}};
    button->Click();
    EXPECT_TRUE(log.Contains("no object 'Nobody'"));
    EXPECT_TRUE(log.Contains("no component of 'Controller' has the operation 'Nothing'"));
}

// The track runs from x = 100 to 1100, so a finger's value is (x - 100) / 1000: 350 gives 0.25,
// 600 gives 0.5 and 850 gives 0.75.
TEST_F(Pointers, ASecondFingerDoesNotStealADrag) {
    GameObject* track = Make("Slider", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {1000, 50}});
    track->AddComponent<Image>();
    auto* slider = track->AddComponent<Slider>();
    GameObject* fill = Make("Fill", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    slider->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> values;
    slider->onValueChanged.push_back([&](float v) { values.push_back(v); });
    Frame();

    auto& events = ui.Events();
    events.PointerDown(3, {350, 120}); // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    events.PointerMove(3, {600, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(events.DraggedObject(3), track);

    // At x = 1000 this finger would set 0.9 if the slider listened to it.
    events.PointerDown(7, {1000, 120}); // a second finger on the same slider
    events.PointerMove(7, {1050, 130});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "the second finger neither jumps nor drags it";
    EXPECT_EQ(events.DraggedObject(7), nullptr);
    events.PointerUp(7, {1050, 130});
    events.PointerMove(3, {850, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f) << "the first finger still drags";
    events.PointerUp(3, {850, 120});
    // One entry for each change by the first finger; the second finger and the releases add none.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    Frame();
    // 0.75 of the track's 1000 units. The fill takes its new size in the frame above.
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->Size().x, 750, 1e-3f) << "the fill spans the value";
}

TEST_F(Pointers, DraggingAScrollViewCancelsTheButtonUnderTheFinger) {
    // A 400 x 400 view at (0, 500) over 1000 units of content; rows at the content's top, 500
    // and 900 units down.
    GameObject* view = Make("View", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 500}, {400, 400}});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->horizontal = false;
    GameObject* content = Make("Content", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    scroll->content = content->GetComponent<RectTransform>();
    // Rows span the content's width and hang from its top edge, with down as the distance to their
    // own upper edge. The view's top is at y = 900, so before scrolling the top row covers 800 to
    // 900, the middle one 300 to 400 and the far one -100 to 0.
    auto row = [&](const char* name, float down) {
        GameObject* r = Make(name, content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -down}, {0, 100}});
        r->AddComponent<Image>();
        return r->AddComponent<Button>();
    };
    int clicks = 0;
    row("Top row", 0)->onClick.push_back([&] { ++clicks; });
    row("Middle row", 500);
    Button* far = row("Far row", 900);
    Frame();

    Tap(0, {200, 850});
    EXPECT_EQ(clicks, 1);
    // (200, 350) is inside the middle row's rect but below the view's lower edge at 500.
    EXPECT_EQ(ui.HitTest({200, 350}), nullptr) << "a row cut off by the mask does not catch touches";

    auto& events = ui.Events();
    // The press lands on the top row's button, then the finger travels 150 up in two moves. Once
    // that becomes a drag the scroll view owns the pointer, and the release no longer clicks.
    events.PointerDown(0, {200, 850});
    events.PointerMove(0, {200, 950});
    events.PointerMove(0, {200, 1000});
    events.PointerUp(0, {200, 1000});
    EXPECT_EQ(clicks, 1) << "the drag took the pointer";
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 150, 1e-3f) << "the content follows the finger";

    events.PointerDown(0, {200, 850});
    // 1150 more on top of 150 would be 1300, but the content can move only by its height less the
    // view's: 1000 - 400 = 600.
    events.PointerMove(0, {200, 2000});
    events.PointerUp(0, {200, 2000});
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 600, 1e-3f) << "clamped at the content's end";
    Frame();
    // Scrolled by 600, the far row covers 500 to 600 and the middle one 900 to 1000, just above
    // the view.
    EXPECT_EQ(ui.HitTest({200, 550}), far->GetComponent<Image>()) << "the far row scrolled into view";
    EXPECT_EQ(ui.HitTest({200, 950}), nullptr) << "and the middle one out of it";
}

TEST_F(Pointers, TriggersGetEveryPointerEventWithIdAndPosition) {
    GameObject* area = Make("Area", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500}});
    // Fully transparent, yet it still catches touches.
    area->AddComponent<Image>()->color = Vec4(0);
    auto* trigger = area->AddComponent<PointerEventTrigger>();
    std::vector<std::string> seen;
    auto record = [&](const char* what) {
        // The returned callback outlives this call, so it copies the what pointer; seen belongs to
        // the test and is held by reference.
        return [&seen, what](const PointerEventData& d) {
            seen.push_back(std::string(what) + " " + std::to_string(d.pointerId) + " " +
                           std::to_string(int(d.position.x)) + "," + std::to_string(int(d.position.y)));
        };
    };
    // The first entry spells out std::pair to fix the list's element type; the others are
    // converted to it.
    for (auto [type, name] : {std::pair{PointerEventType::Down, "down"}, {PointerEventType::Up, "up"},
                              {PointerEventType::Drag, "drag"}, {PointerEventType::Enter, "enter"},
                              {PointerEventType::Exit, "exit"}})
        trigger->Add(type, record(name));
    Frame();

    auto& events = ui.Events();
    events.PointerMove(0, {100, 100});  // the mouse passes over
    events.PointerMove(0, {900, 100});  // and leaves
    events.PointerDown(2, {50, 60});    // a finger
    events.PointerMove(2, {55, 60});    // within the drag threshold: no drag yet
    events.PointerMove(2, {120, 60});
    events.PointerDown(5, {300, 300});  // a second finger: down and up, but no drag
    // It moves 100 units, far past the threshold, but finger 2 already holds the drag on this
    // object.
    events.PointerMove(5, {400, 300});
    events.PointerUp(5, {400, 300});
    // The finger that began the drag still reports to the area from outside it: exit first, then a
    // last drag, then up.
    events.PointerUp(2, {700, 60});     // released outside
    // Adds nothing to the record, since this finger's exit was already sent.
    events.PointerRemoved(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter 0 100,100", "exit 0 900,100", "enter 2 50,60", "down 2 50,60",
                                              "drag 2 120,60", "enter 5 300,300", "down 5 300,300", "up 5 400,300",
                                              "exit 2 700,60", "drag 2 700,60", "up 2 700,60"}));
}

TEST_F(Pointers, ThePrimaryReleaseIsSeenForOneFrame) {
    // Samples the flag once a frame from Update, where game code would read it.
    struct Watcher : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(UiSystem::Of(gameObject().engine()).Events().PrimaryPointerReleasedThisFrame()); }
    };
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    Frame();
    Tap(0, {10, 10}); // anywhere, over nothing
    Frame();
    Frame();
    Tap(1, {10, 10}); // another finger
    Frame();
    // One value for each frame: before any tap, after finger 0's tap, the frame after that, and
    // after finger 1's tap. Only finger 0 counts as primary.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false, false}));
}

} // namespace
