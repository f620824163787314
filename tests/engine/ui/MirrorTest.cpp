// Right-to-left screens: the layout shown mirrored, the authored values kept, and back again.
#include "UiTestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace uitest;

namespace {

using Mirror = UiTest;

// The screen is 1920 wide: mirrored, a rect from x0 to x1 lies from 1920 - x1 to 1920 - x0.
Rect Reflected(const Rect& r) { return {{1920.0f - r.max.x, r.min.y}, {1920.0f - r.min.x, r.max.y}}; }

// Compares the edges one by one with a small tolerance, since float sums taken from the other side
// of the screen need not match to the last bit. The text in what tells outer from inner in a
// failure.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

TEST_F(Mirror, EveryPlacementIsReflectedAndSwitchingBackRestoresIt) {
    struct Case {
        const char* name;
        Placement outer, inner;
    };
    // Worked for the outer rects: the first spans x 40 to 340 and is mirrored to 1580 to 1880. The
    // second is 1920 - 400 = 1520 wide around 1060, so 300 to 1820 becomes 100 to 1620 and its
    // margins of 300 and 100 change sides. The third has its pivot a quarter of the way in, at
    // 760, so 635 to 1135 becomes 785 to 1285.
    const Case cases[] = {
        {"pinned to the left", {{0, 1}, {0, 1}, {0, 1}, {40, -34}, {300, 96}}, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {78, 78}}},
        {"stretched with unequal margins", {{0, 0}, {1, 0}, {0.5f, 0}, {100, 20}, {-400, 300}}, {{0.2f, 0}, {0.5f, 1}, {0.3f, 0.5f}, {-5, 0}, {0, -20}}},
        {"centred, off centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {-200, 0}, {500, 200}}, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* outer = Make("Outer", nullptr, c.outer);
        GameObject* inner = Make("Inner", outer, c.inner);
        auto* rt = outer->GetComponent<RectTransform>();
        Frame();
        // Copies, not references, as they are compared again after the layout has been mirrored
        // and switched back.
        const Rect outerLtr = rt->ScreenBounds(), innerLtr = inner->GetComponent<RectTransform>()->ScreenBounds();

        ui.SetRightToLeft(true);
        Frame();
        ExpectRect(rt->ScreenBounds(), Reflected(outerLtr), "outer");
        ExpectRect(inner->GetComponent<RectTransform>()->ScreenBounds(), Reflected(innerLtr), "inner");
        // Mirroring must change where the element is shown and not what its getters return, or
        // code that reads a placement and writes it back would mirror it twice.
        EXPECT_EQ(rt->AnchorMin(), c.outer.anchorMin) << "the authored values stay";
        EXPECT_EQ(rt->Pivot(), c.outer.pivot);
        EXPECT_NEAR(rt->AnchoredPosition().x, c.outer.position.x, 1e-3f);

        ui.SetRightToLeft(false);
        Frame();
        ExpectRect(rt->ScreenBounds(), outerLtr, "outer back");
        ExpectRect(inner->GetComponent<RectTransform>()->ScreenBounds(), innerLtr, "inner back");
        Destroy(outer);
        Frame();
    }
}

TEST_F(Mirror, PositionsSetWhileMirroredAreAuthoredOnesAndAnOptedOutSubtreeStaysAsAuthored) {
    GameObject* item = Make("Item", nullptr, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    // Stretched over the left half of the screen, with its centre at 480; mirrored, the centre
    // would be at 1440.
    GameObject* map = Make("Map", nullptr, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Turns mirroring off for the map and for what lies below it, so the marker needs no setting
    // of its own.
    map->GetComponent<RectTransform>()->mirror = false;
    GameObject* marker = Make("Marker", map, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {20, 20}});
    ui.SetRightToLeft(true);
    Frame();
    item->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    // Read with no Frame() after the position was set, so the new position has to show at once.
    EXPECT_NEAR(Centre(*item).x, 1920.0f - 300.0f, 1e-3f) << "300 from the start edge, which is the right";
    EXPECT_NEAR(Centre(*map).x, 480.0f, 1e-3f);
    EXPECT_NEAR(Centre(*marker).x, 100.0f, 1e-3f);
    // The marker's own mirror flag was never touched; the answer comes from its parent.
    EXPECT_FALSE(marker->GetComponent<RectTransform>()->Mirrored());
}

TEST_F(Mirror, TextAlignmentAndDirectionLayoutSidesFillsAndArrowsSwap) {
    GameObject* caption = Make("Caption", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* label = caption->AddComponent<Label>();
    label->text = "SPEED";
    label->alignment = TextAnchor::MiddleLeft;
    GameObject* bar = Make("Bar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 20}});
    auto* fill = bar->AddComponent<Image>();
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.25f;
    GameObject* arrow = Make("Arrow", nullptr);
    auto* icon = arrow->AddComponent<Image>();
    icon->sprite = "UI/Icons/Back";
    // Flipping is asked for image by image, because a picture that does not point anywhere should
    // look the same in both directions.
    icon->flipWhenMirrored = true;
    GameObject* list = Make("List", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 300}});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // With expanding and width control both off, the row keeps its 200 units. Stretched over the
    // list's width, it could not show which side it keeps to.
    group->childForceExpandWidth = false;
    group->childControlWidth = false;
    // The side paddings differ, 10 at the start and 30 at the end, so a row placed with the wrong
    // one would be 20 units off.
    group->padding = {10, 30, 0, 0};
    GameObject* row = Make("Row", list, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 50}});
    auto* figures = Make("Figures", nullptr)->AddComponent<Label>();
    figures->text = "1:30 - 0:12";
    figures->rightToLeftWhenMirrored = true;

    // The third pass goes back to left to right, to catch a swap that is not undone or is applied
    // a second time.
    for (bool rtl : {false, true, false}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        ui.SetRightToLeft(rtl);
        Frame();
        const auto& items = ui.DrawList().batches.at(0).items;
        // Caption, bar, arrow and figures in the order they were made; the list and its row have
        // no graphic and add nothing.
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[0].alignment, rtl ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
        EXPECT_FALSE(items[0].rightToLeft) << "words read in their own direction";
        EXPECT_EQ(items[3].rightToLeft, rtl) << "figures read from the right with the captions";
        // The bar spans 0..400 on screen, or 1520..1920 mirrored; its filled quarter starts at its start edge.
        const Rect filled{Vec2(items[1].matrix * Vec4(items[1].rect.min, 0, 1)), Vec2(items[1].matrix * Vec4(items[1].rect.max, 0, 1))};
        EXPECT_NEAR(filled.min.x, rtl ? 1820.0f : 0.0f, 1e-3f);
        EXPECT_NEAR(filled.max.x, rtl ? 1920.0f : 100.0f, 1e-3f);
        // Mirrored, u runs from 1 down to 0 while v stays as it was, so the sprite is turned left
        // to right within the same rect.
        EXPECT_EQ(items[2].uv, rtl ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 1, 1)) << "the arrow drawn flipped";
        const Rect r = row->GetComponent<RectTransform>()->ScreenBounds();
        // Mirrored, the row's left edge is at 1920 - 10 - 200 = 1710, so the padding of 10 now
        // lies to its right.
        EXPECT_NEAR(r.min.x, rtl ? 1920.0f - 10.0f - 200.0f : 10.0f, 1e-3f) << "the row keeps to the start side";
    }
}

TEST_F(Mirror, ScrollingAndSlidingFollowTheFinger) {
    // Mirrored, the view lies at x 1320 to 1920. The content is 1800 wide in a view of 600, which
    // leaves 1200 units to scroll.
    GameObject* view = Make("View", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 200}});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->vertical = false;
    GameObject* content = Make("Content", view, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1800, 0}});
    scroll->content = content->GetComponent<RectTransform>();
    GameObject* track = Make("Track", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 50}});
    track->AddComponent<Image>();
    auto* slider = track->AddComponent<Slider>();
    GameObject* fillArea = Make("Fill", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    slider->fillRect = fillArea->GetComponent<RectTransform>();

    ui.SetRightToLeft(true);
    Frame();
    // Mirrored, the strip starts at its right end, so there is more of it to the left.
    const float start = content->GetComponent<RectTransform>()->ScreenBounds().max.x;
    EXPECT_NEAR(start, 1920.0f, 1e-3f);
    // Starts at (1700, 100), inside the mirrored view, and moves there in four equal steps before
    // letting go. It returns the content's right edge, its start edge when mirrored, after a
    // frame. The scroll position carries over from one call to the next.
    auto drag = [&](float dx) {
        const Vec2 from(1700, 100);
        ui.Events().PointerDown(0, from);
        for (int i = 1; i <= 4; ++i) ui.Events().PointerMove(0, from + Vec2(dx * float(i) / 4.0f, 0));
        ui.Events().PointerUp(0, from + Vec2(dx, 0));
        Frame();
        return content->GetComponent<RectTransform>()->ScreenBounds().max.x;
    };
    // The content is already at its start, so a drag to the left cannot pull that edge away from
    // the view's.
    EXPECT_NEAR(drag(-200), 1920.0f, 1e-3f) << "the start edge stays put";
    EXPECT_NEAR(drag(300), 2220.0f, 1e-3f) << "the content follows the finger";
    // The drag asks for far more than is left, so the edge stops at the full 1200 units.
    EXPECT_NEAR(drag(5000), 1920.0f + 1200.0f, 1e-3f) << "up to the strip's far end";

    // The track runs from its right end: a tap near the right is a low value.
    Tap(1, {1920.0f - 100.0f, 1080.0f - 25.0f});
    // The track is 1000 units wide and the tap falls 100 in from its right end, which gives 0.1;
    // measured from the left it would be 0.9.
    EXPECT_NEAR(slider->Value(), 0.1f, 1e-3f);
}

} // namespace
