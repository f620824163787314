#include "UiTestSupport.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

using namespace uitest;

namespace {

void ExpectRect(const RectTransform& rt, const Rect& expected, const std::string& what) {
    Rect got = rt.ScreenBounds();
    EXPECT_NEAR(got.min.x, expected.min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, expected.min.y, 0.01f) << what;
    EXPECT_NEAR(got.max.x, expected.max.x, 0.01f) << what;
    EXPECT_NEAR(got.max.y, expected.max.y, 0.01f) << what;
}

using RectLayout = UiTest;

TEST_F(RectLayout, AnchorsAndPivotsPlaceRectsOnScreensOfEverySize) {
    // Screen size, and the scale the canvas should pick (match 0.5 blends width and height).
    struct Screen {
        Vec2 pixels;
        float scale;
    };
    const Screen screens[] = {{{1920, 1080}, 1.0f}, {{1280, 720}, 2.0f / 3.0f}, {{2340, 1080}, std::sqrt(2340.0f / 1920.0f)}};
    struct Case {
        const char* name;
        Placement placement;
        // The expected rect in canvas units, from the screen's bottom-left, as a function of the
        // canvas's size in canvas units.
        Rect (*expected)(Vec2 canvas);
    };
    const Case cases[] = {
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, [](Vec2) { return Rect{{10, 20}, {110, 70}}; }},
        {"top-right corner, pivot at its own top-right",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -30}, {200, 40}},
         [](Vec2 c) { return Rect{{c.x - 210, c.y - 70}, {c.x - 10, c.y - 30}}; }},
        {"centred, pivot at its centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}},
         [](Vec2 c) { return Rect{{c.x / 2, c.y / 2 - 50}, {c.x / 2 + 200, c.y / 2 + 50}}; }},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
         [](Vec2 c) { return Rect{{20, 10}, {c.x - 20, c.y - 10}}; }},
        {"bottom strip, pivot at its bottom",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 120}},
         [](Vec2 c) { return Rect{{0, 5}, {c.x, 125}}; }},
        {"right half, pivot off-centre",
         {{0.5f, 0}, {1, 1}, {0.25f, 0.75f}, {-10, 0}, {0, 0}},
         [](Vec2 c) { return Rect{{c.x / 2 - 10, 0}, {c.x - 10, c.y}}; }},
    };
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) rects.push_back(Make(c.name, nullptr, c.placement)->GetComponent<RectTransform>());
    for (const Screen& s : screens) {
        ui.SetScreenSize(s.pixels);
        Frame();
        EXPECT_NEAR(canvas->ScaleFactor(s.pixels), s.scale, 1e-4f);
        const Vec2 units = s.pixels / s.scale;
        for (size_t i = 0; i < std::size(cases); ++i) {
            Rect e = cases[i].expected(units);
            ExpectRect(*rects[i], {e.min * s.scale, e.max * s.scale},
                       std::string(cases[i].name) + " on " + std::to_string(int(s.pixels.x)) + "x" +
                           std::to_string(int(s.pixels.y)));
        }
    }
}

TEST_F(RectLayout, MatchingFollowsWidthHeightOrBoth) {
    const Vec2 wide(2400, 1080); // wider than the reference, as tall
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->ScaleFactor(wide), 1.25f, 1e-5f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->ScaleFactor(wide), 1.0f, 1e-5f);
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor(wide), std::sqrt(1.25f), 1e-5f);
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRectRotationAndScale) {
    ui.SetScreenSize({1280, 720});
    // A panel in the right half; a button pinned to its top-right; the panel turned and scaled.
    GameObject* panel = Make("Panel", nullptr, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    GameObject* button = Make("Button", panel, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}});
    Frame();
    const float s = 2.0f / 3.0f;
    ExpectRect(*button->GetComponent<RectTransform>(), {{(1920 - 120) * s, (1080 - 70) * s}, {(1920 - 20) * s, (1080 - 20) * s}},
               "pinned inside the panel");

    // Turning the panel 90 degrees about its centre (counter-clockwise on screen) and doubling it.
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    panel->transform().SetLocalScale({2, 2, 1});
    Frame();
    // The button's offset from the panel's centre turns a quarter and doubles.
    Vec2 centre = Vec2(1440, 540) * s;
    Vec2 buttonCentre = Vec2(480 - 70, 540 - 45); // in the panel's own units, from its centre
    Vec2 turned = Vec2(-buttonCentre.y, buttonCentre.x) * 2.0f * s;
    Rect r = button->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_NEAR(r.Center().x, centre.x + turned.x, 0.05f);
    EXPECT_NEAR(r.Center().y, centre.y + turned.y, 0.05f);
    EXPECT_NEAR(r.Size().x, 50 * 2 * s, 0.05f) << "width and height swap when turned";
    EXPECT_NEAR(r.Size().y, 100 * 2 * s, 0.05f);
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* area = Make("Area", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400}});
    GameObject* knob = Make("Knob", area, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}});
    Frame();
    EXPECT_NEAR(knob->transform().Position().x, 300, 1e-3f) << "a UI element's world position is its pixel position";
    knob->transform().SetPosition({364, 300, 0}); // as a joystick drags its knob
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->AnchoredPosition().x, 64, 1e-3f);
    ui.SetScreenSize({960, 540});
    Frame();
    // Half the screen: everything halves, the knob keeps its place relative to its anchors.
    EXPECT_NEAR(knob->transform().Position().x, 182, 1e-3f);
    knob->transform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(knob->GetComponent<RectTransform>()->AnchoredPosition()), 0, 1e-3f)
        << "local (0, 0) is the parent's pivot, here also the knob's anchor point";
}

TEST_F(RectLayout, ChatBubblesGrowWithTheirTextAndStack) {
    // The message panel stacks bubbles; each bubble fits its label plus padding.
    GameObject* panel = Make("MessagePanel", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 800}});
    auto* stack = panel->AddComponent<VerticalLayoutGroup>();
    stack->spacing = 20;
    stack->padding = {10, 10, 30, 10};
    auto bubble = [&](const std::string& name, const std::string& text) {
        GameObject* b = Make(name, panel);
        auto* inner = b->AddComponent<VerticalLayoutGroup>();
        inner->padding = {16, 16, 12, 12};
        inner->childControlHeight = true;
        b->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        GameObject* t = Make(name + " text", b);
        auto* label = t->AddComponent<Label>();
        label->text = text;
        label->fontSize = 20; // 10 units a character with the stand-in measurer
        return b;
    };
    GameObject* first = bubble("Bubble 0", "Hello");
    GameObject* second = bubble("Bubble 1", std::string(120, 'x')); // 1200 units: three lines of 548
    GameObject* third = bubble("Bubble 2", "Bye");
    Frame();
    auto rect = [](GameObject* o) { return o->GetComponent<RectTransform>()->ScreenBounds(); };
    // The canvas is 1920 x 1080; the panel hangs from the top-left corner.
    EXPECT_NEAR(rect(first).Size().y, 20 + 24, 1e-3f) << "one line plus padding";
    EXPECT_NEAR(rect(second).Size().y, 3 * 20 + 24, 1e-3f) << "wrapped at the bubble's inner width";
    EXPECT_NEAR(rect(first).Size().x, 580, 1e-3f) << "the stack sets widths to its inner width";
    EXPECT_NEAR(rect(first).max.y, 1080 - 30, 1e-3f);
    EXPECT_NEAR(rect(second).max.y, rect(first).min.y - 20, 1e-3f);
    EXPECT_NEAR(rect(third).max.y, rect(second).min.y - 20, 1e-3f);
    EXPECT_NEAR(rect(first).min.x, 10, 1e-3f);

    // A longer text grows its bubble on the next pass; a hidden bubble leaves no gap.
    second->transform().GetChild(0)->gameObject().GetComponent<Label>()->text = std::string(200, 'x');
    first->SetActive(false);
    Frame();
    EXPECT_NEAR(rect(second).Size().y, 4 * 20 + 24, 1e-3f);
    EXPECT_NEAR(rect(second).max.y, 1080 - 30, 1e-3f);
}

} // namespace
