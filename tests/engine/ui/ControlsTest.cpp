/*
 * Drives the UI controls the way a running game would: objects are built with anchored placements,
 * frames lay them out, and taps, drags and typed text go in through the UI's event object. Results
 * are read back from the control's own state, from callbacks that append to local vectors, or from
 * the draw list, where screen elements come in batch 0 and world text in batch 1. Positions are in
 * units with y pointing up, and a change made to a component is looked for in the draw list after
 * the next Frame(). Text sizes come from a fixed-advance measurer, so expected sizes can be worked
 * out by hand.
 */
#include "UiTestSupport.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/FixedAdvanceMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/Toggle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/BoxCollider.h"

#include <string>
#include <vector>

using namespace uitest;

namespace {

using Controls = UiTest;

TEST_F(Controls, DropdownRaisesTheChosenPosition) {
    // The placement gives the lower and upper anchor, pivot, position and size. On the 1920 x 1080
    // screen this one is centred at (960, 840) and covers (760, 800) to (1160, 880).
    GameObject* o = Make("Language", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 80}});
    o->AddComponent<Image>();
    auto* dropdown = o->AddComponent<Dropdown>();
    auto* caption = Make("Caption", o)->AddComponent<Label>();
    dropdown->captionText = caption;
    for (int i = 0; i < 12; ++i) dropdown->options.push_back("Language " + std::to_string(i));
    std::vector<int> chosen;
    dropdown->onValueChanged.push_back([&](int v) { chosen.push_back(v); });
    // Covers the bottom-left 300 x 300 units, so the later tap at (150, 150) lands on a real
    // element and not on empty screen.
    GameObject* behind = Make("Behind", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    behind->AddComponent<Image>();
    Frame();
    EXPECT_EQ(caption->text, "Language 0");

    // The frame after the tap lets the list be laid out before Centre() reads the position of an
    // item. The result is null if the tap did not open the list, which the ASSERT_TRUE around each
    // call checks.
    auto open = [&] {
        Tap(0, Centre(*o));
        Frame();
        return dropdown->List();
    };
    // Looks the item up by path on each call, so no pointer is held from one opening of the list
    // to the next. The result of Find is dereferenced at once, so the list must be open.
    auto item = [&](int i) { return &dropdown->List()->transform().Find("Content/Item " + std::to_string(i))->gameObject(); };

    ASSERT_TRUE(open());
    EXPECT_EQ(item(2)->transform().Find("Label")->gameObject().GetComponent<Label>()->text, "Language 2");
    Tap(0, Centre(*item(2)));
    // The event and the closing are checked straight after the tap, with no frame in between; the
    // caption is read after the next Frame().
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(dropdown->IsExpanded());
    Frame();
    EXPECT_EQ(caption->text, "Language 2");

    ASSERT_TRUE(open());
    Tap(0, Centre(*item(2))); // the same option again: no change, no event
    EXPECT_EQ(chosen, std::vector<int>{2});

    ASSERT_TRUE(open());
    Tap(0, {150, 150}); // outside the list, over another element: closes, chooses nothing
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});

    // A long list scrolls: drag it up and pick an option that was out of view.
    ASSERT_TRUE(open());
    // Since y points up, adding 400 to it drags the list upwards and brings later options into
    // view.
    Vec2 start = Centre(*item(1));
    ui.Events().PointerDown(0, start);
    ui.Events().PointerMove(0, start + Vec2(0, 400));
    ui.Events().PointerUp(0, start + Vec2(0, 400));
    EXPECT_TRUE(dropdown->IsExpanded()) << "a drag is not a choice";
    Frame();
    // The centre of item 8 is read after the frame that follows the drag, so the tap goes to its
    // scrolled position.
    Tap(0, Centre(*item(8)));
    EXPECT_EQ(chosen, (std::vector<int>{2, 8}));

    // The value was 8, which two options cannot hold; it drops to the last valid position, 1, and
    // the caption follows.
    dropdown->options = {"English", "Turkish"};
    Frame();
    EXPECT_EQ(dropdown->Value(), 1) << "kept inside new options";
    EXPECT_EQ(caption->text, "Turkish");

    ASSERT_TRUE(open());
    o->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded()) << "hiding the dropdown closes its list";
    o->SetActive(true);
    ASSERT_TRUE(open()); // and the engine goes away with the list open
}

TEST_F(Controls, InputFieldEditsAndRaisesEndEdit) {
    GameObject* o = Make("ProfileName", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 80}});
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    auto* text = Make("Text", o)->AddComponent<Label>();
    auto* placeholder = Make("Placeholder", o)->AddComponent<Label>();
    placeholder->text = "Your name";
    field->textComponent = text;
    field->placeholder = placeholder;
    // The limit counts characters, not bytes: "Ayşe Y" has six characters but takes seven bytes in
    // UTF-8.
    field->characterLimit = 6;
    GameObject* elsewhere = Make("Elsewhere", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    elsewhere->AddComponent<Image>();

    std::vector<std::string> calls;
    auto& events = ui.Events();
    // The rect handed to the platform side is logged by its whole-number size, so the field's 400
    // x 80 units show up as an exact string in the call list.
    events.onBeginTextInput = [&](const Rect& r) {
        calls.push_back("begin " + std::to_string(int(r.Size().x)) + "x" + std::to_string(int(r.Size().y)));
    };
    events.onEndTextInput = [&] { calls.push_back("end"); };
    field->onEndEdit.push_back([&](const std::string& t) { calls.push_back("edited " + t); });
    Frame();

    Tap(0, {960, 540});
    EXPECT_TRUE(field->IsEditing());
    events.TypeText("Ayşe");
    EXPECT_EQ(field->Text(), "Ayşe");
    EXPECT_EQ(text->text, "Ayşe");
    EXPECT_FALSE(placeholder->Enabled());
    // The first Backspace takes the "e", the second the "ş", which leaves "Ay".
    events.Backspace();
    events.Backspace(); // the whole two-byte letter
    EXPECT_EQ(field->Text(), "Ay");
    // Added to "Ay", there is room for four more characters: "ş", "e", the space and "Y". The
    // rest, newline included, is dropped.
    events.TypeText("şe Yılmaz\n");
    EXPECT_EQ(field->Text(), "Ayşe Y") << "six characters at most, one line";
    events.Submit();
    EXPECT_FALSE(field->IsEditing());
    // Nothing is being edited now, so this must not reach the field; the second "edited Ayşe Y"
    // below would show it if it did.
    events.TypeText("ignored");

    Tap(0, {960, 540});
    events.TypeText("!");
    Tap(0, {50, 50}); // a press elsewhere ends the editing
    // Within one editing session onEndEdit comes before onEndTextInput, whether Submit() or a
    // press elsewhere ends it. The second session changes nothing in the text and still raises
    // onEndEdit.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin 400x80", "edited Ayşe Y", "end", "begin 400x80", "edited Ayşe Y", "end"}))
        << "the limit kept the '!' out";

    Tap(0, {960, 540});
    o->SetActive(false); // hiding the field ends its editing too
    EXPECT_EQ(calls.back(), "end");
    // The focus must be given up along with the editing, or later typing would still be sent to a
    // hidden field.
    EXPECT_EQ(events.FocusedField(), nullptr);
}

TEST_F(Controls, ToggleFlipsAndShowsItsMark) {
    GameObject* o = Make("Music", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    o->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    auto* mark = Make("Check", o)->AddComponent<Image>();
    toggle->graphic = mark;
    std::vector<bool> values;
    toggle->onValueChanged.push_back([&](bool on) { values.push_back(on); });
    Frame();
    Tap(0, {50, 50});
    Tap(0, {50, 50});
    // The toggle starts on, so the two taps give off and then on. This call really switches it
    // off, yet it must add no third entry to values.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_FALSE(mark->Enabled());
    Frame();
    // What remains is the toggle's own background image.
    EXPECT_EQ(ui.DrawList().batches[0].items.size(), 1u) << "the mark is not drawn while off";
}

TEST_F(Controls, ImagesAndLabelsBecomeDrawItems) {
    ui.SetScreenSize({960, 540}); // half size: every unit is half a pixel
    GameObject* bar = Make("Bar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40}});
    auto* image = bar->AddComponent<Image>();
    image->sprite = "Bar";
    image->color = {0, 1, 0, 1};
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    GameObject* ring = Make("Ring", nullptr);
    auto* radial = ring->AddComponent<Image>();
    radial->fillMethod = FillMethod::Radial360;
    radial->fillAmount = 0.3f;
    radial->fillOrigin = 2;
    radial->fillClockwise = false;
    // The anchor and pivot sit at the top centre, so the local rect runs 300 units to either side
    // of the pivot and 100 down from it, as the text item's rect shows below.
    GameObject* title = Make("Title", nullptr, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {600, 100}});
    auto* label = title->AddComponent<Label>();
    label->text = "STREET RACE";
    label->fontSize = 48;
    label->color = {1, 1, 0, 1};
    label->alignment = TextAnchor::MiddleCenter;
    Frame();

    const auto& items = ui.DrawList().batches.at(0).items;
    ASSERT_EQ(items.size(), 3u) << "one item per graphic, in sibling order";
    const UiDrawItem& fill = items[0];
    EXPECT_EQ(fill.kind, UiDrawItem::Kind::Quad);
    EXPECT_EQ(fill.sprite, "Bar");
    // Item rects are relative to the element's pivot, which is the bar's bottom-left corner here:
    // 0.25 of 400 units is 100. The uv is cut by the same share, so the sprite is cropped and not
    // squeezed.
    EXPECT_EQ(fill.rect, (Rect{{0, 0}, {100, 40}})) << "a quarter of the bar, from the left";
    EXPECT_EQ(fill.uv, Vec4(0, 0, 0.25f, 1));
    Vec4 corner = fill.matrix * Vec4(fill.rect.max, 0, 1);
    EXPECT_NEAR(corner.x, 100, 1e-3f) << "(100 + 100 units) at half scale";
    // Height works the same way: (100 + 40 units) at half scale is 70 pixels.
    EXPECT_NEAR(corner.y, 70, 1e-3f);

    EXPECT_FLOAT_EQ(items[1].radialAmount, 0.3f);
    EXPECT_EQ(items[1].radialOrigin, 2);
    EXPECT_FALSE(items[1].radialClockwise);
    EXPECT_EQ(items[1].sprite, "");

    const UiDrawItem& text = items[2];
    EXPECT_EQ(text.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(text.text, "STREET RACE");
    EXPECT_EQ(text.fontSize, 48);
    EXPECT_EQ(text.color, Vec4(1, 1, 0, 1));
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(text.language, "en");
    EXPECT_EQ(text.rect, (Rect{{-300, -100}, {300, 0}}));

    // For a vertical fill, origin 1 is the top: half of the 40 units leaves 20 to 40, and the uv
    // starts halfway up to match.
    image->fillOrigin = 1;
    image->fillMethod = FillMethod::Vertical;
    image->fillAmount = 0.5f;
    ui.SetTextLanguage("ja");
    Frame();
    // Fetched from the draw list again after the second Frame(), and not through the references
    // taken before it.
    EXPECT_EQ(ui.DrawList().batches[0].items[0].rect, (Rect{{0, 20}, {400, 40}})) << "the top half";
    EXPECT_EQ(ui.DrawList().batches[0].items[0].uv, Vec4(0, 0.5f, 1, 1));
    EXPECT_EQ(ui.DrawList().batches[0].items[2].language, "ja");
}

TEST_F(Controls, SlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    GameObject* panel = Make("Panel", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100}});
    auto* image = panel->AddComponent<Image>();
    image->sprite = "RoundRect";
    // The border is a share of the sprite and sets the uv cuts at 0.25 and 0.75, while sliceSize
    // is how many units a corner takes on screen.
    image->sliceBorder = 0.25f;
    image->sliceSize = 30;
    Frame();
    const auto& items = ui.DrawList().batches.at(0).items;
    // The nine pieces run from the bottom-left corner at index 0 through the middle at 4 to the
    // top-right corner at 8.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].rect, (Rect{{0, 0}, {30, 30}})) << "a corner keeps its drawn size";
    EXPECT_EQ(items[0].uv, Vec4(0, 0, 0.25f, 0.25f));
    EXPECT_EQ(items[4].rect, (Rect{{30, 30}, {370, 70}})) << "the middle takes the rest";
    EXPECT_EQ(items[4].uv, Vec4(0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_EQ(items[8].rect, (Rect{{370, 70}, {400, 100}}));

    // A fill slices the part that shows; a rect smaller than two borders shares it out.
    image->fillMethod = FillMethod::Horizontal;
    // A tenth of 400 units leaves 40 to draw, less than two borders of 30. Both axes then use 20,
    // so corners stay square and the middle column has no width, yet nine items are still made.
    // The corner uvs keep their full quarter.
    image->fillAmount = 0.1f;
    Frame();
    const auto& filled = ui.DrawList().batches.at(0).items;
    ASSERT_EQ(filled.size(), 9u);
    EXPECT_EQ(filled[0].rect, (Rect{{0, 0}, {20, 20}})) << "40 units show: borders of 20";
    EXPECT_EQ(filled[8].rect, (Rect{{20, 80}, {40, 100}}));
    EXPECT_EQ(filled[8].uv, Vec4(0.75f, 0.75f, 1, 1));
}

TEST_F(Controls, BestFitTakesTheLargestSizeThatFits) {
    // The stand-in measurer: a character is half the size wide, a line one size high.
    struct Case {
        std::string text;
        Vec2 box;
        bool wrap;
        int expected;
    };
    // In the first three cases one size more would no longer fit: at 41 ten characters need 205
    // units, at 31 a line is taller than 30, and at 31 two lines need 62. Twenty characters at
    // size 12 need 120 units, far over 50, so minSize is used although the text overflows. Empty
    // text takes maxSize whatever the box.
    const Case cases[] = {
        {"ABCDEFGHIJ", {200, 100}, false, 40},  // 10 characters in 200 units: size 40
        {"ABCDEFGHIJ", {200, 30}, false, 30},   // the height decides
        {"ABCDE ABCDE", {100, 60}, true, 30},   // two lines of 5 characters: 75 wide, 60 high
        {"ABCDEFGHIJKLMNOPQRST", {50, 20}, false, 12}, // nothing fits: the smallest size
        {"", {10, 10}, false, 60},
    };
    for (const Case& c : cases) {
        GameObject* o = Make("Label", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, c.box});
        auto* label = o->AddComponent<Label>();
        label->text = c.text;
        label->wrap = c.wrap;
        label->bestFit = true;
        label->minSize = 12;
        label->maxSize = 60;
        // Read with no Frame() since the label was set up, so the answer must not depend on one
        // having been run.
        EXPECT_EQ(label->DrawnFontSize(), c.expected) << c.text << " in " << c.box.x << "x" << c.box.y;
        Destroy(o);
    }
}

TEST_F(Controls, Text3DStandsInTheWorld) {
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({10, 0, 5});
    GameObject* plateObject = GameObject::Create("Plate", &car->transform());
    // The plate's world position is the car's plus this offset: (10, 2, 5).
    plateObject->transform().SetLocalPosition({0, 2, 0});
    auto* plate = plateObject->AddComponent<Text3D>();
    plate->text = "CD 042";
    plate->fontSize = 20;
    plate->characterSize = 0.05f;
    Frame();
    const auto& batches = ui.DrawList().batches;
    // This test makes no screen element, yet batch 0 is there; the world text comes after it as
    // batch 1.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].space, UiSpace::World);
    const UiDrawItem& item = batches[1].items.at(0);
    EXPECT_EQ(item.text, "CD 042");
    // 6 characters of 10 font units, centred on the object: 60 x 20 units of 0.05 m.
    Vec4 left = item.matrix * Vec4(item.rect.min, 0, 1);
    Vec4 right = item.matrix * Vec4(item.rect.max, 0, 1);
    // 60 units of 0.05 m make 3 m, so 1.5 m to each side of x = 10; 20 units make 1 m, so the
    // bottom edge lies 0.5 m below y = 2.
    EXPECT_NEAR(left.x, 10 - 1.5f, 1e-4f);
    EXPECT_NEAR(right.x, 10 + 1.5f, 1e-4f);
    EXPECT_NEAR(left.y, 2 - 0.5f, 1e-4f);
    EXPECT_NEAR(right.z, 5, 1e-4f);
    plateObject->SetActive(false);
    Frame();
    // With its one text hidden, the world batch is gone and not left empty.
    EXPECT_EQ(ui.DrawList().batches.size(), 1u);
}

// Counts what reaches the measurer.
struct CountingMeasurer : FixedAdvanceMeasurer {
    // Counts the call and passes it on unchanged, so texts get the same sizes as with the plain
    // measurer.
    Vec2 Measure(std::string_view text, int fontSize, float maxWidth, bool wrap, std::string_view language) override {
        ++calls;
        return FixedAdvanceMeasurer::Measure(text, fontSize, maxWidth, wrap, language);
    }
    int calls = 0;
};

TEST_F(Controls, UnchangedTextsAreMeasuredOnceOverFrames) {
    CountingMeasurer measurer;
    // The measurer is a local object handed over by address, so it must be taken out again before
    // the test returns.
    TextMeasurer::SetCurrent(&measurer);
    auto* plate = GameObject::Create("Plate")->AddComponent<Text3D>();
    plate->text = "CD 042";
    auto* title = Make("Title", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60}})->AddComponent<Label>();
    title->text = "BUSTED";
    title->bestFit = true;
    Frame();
    // Finding a best-fit size may take several measurements, so the count after the first frame
    // serves as the base instead of a fixed number.
    const int first = measurer.calls;
    EXPECT_GT(first, 0);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(measurer.calls, first);
    plate->text = "CD 043";
    Frame();
    // One more call in total: the changed plate is measured once, and the unchanged title not at
    // all.
    EXPECT_EQ(measurer.calls, first + 1);
    EXPECT_EQ(ui.DrawList().batches.back().items.at(0).text, "CD 043");
    // The checks above are EXPECT and not ASSERT, so a failed one does not return early and skip
    // this reset.
    TextMeasurer::SetCurrent(nullptr);
}

// A plate on a moving car is drawn with the car's body, between the physics steps, not at the
// last step's pose a little ahead of it (where it would sink into the bodywork).
TEST_F(Controls, Text3DOnAMovingBodyIsDrawnWhereTheBodyIsDrawn) {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>();
    auto* body = car->AddComponent<RigidBody>();
    // Without gravity the set velocity alone moves the car, along z.
    body->SetUseGravity(false);
    body->SetInterpolate(true);
    GameObject* plateObject = GameObject::Create("Plate", &car->transform());
    plateObject->transform().SetLocalPosition({0, 0, -2});
    auto* plate = plateObject->AddComponent<Text3D>();
    plate->text = "CD 042";
    engine.Frame(0.02f);
    body->SetVelocity({0, 0, 30});
    // Five frames of 0.03 s are 0.15 s, or seven and a half steps of 0.02 s. At 30 m/s a step
    // covers 0.6 m, so the drawn pose trails the last step's pose by about 0.3 m, well over the
    // 0.1 asserted below.
    for (int i = 0; i < 5; ++i) engine.Frame(0.03f); // one and a half steps a frame: drawn between two
    const float drawnZ = body->InterpolatedPosition().z;
    ASSERT_GT(car->transform().Position().z - drawnZ, 0.1f) << "the frame falls between two steps";
    const UiDrawItem& item = ui.DrawList().batches.at(1).items.at(0);
    // The item's matrix takes the local origin to the plate's place in the world, 2 m behind the
    // car's drawn position.
    EXPECT_NEAR((item.matrix * Vec4(0, 0, 0, 1)).z, drawnZ - 2.0f, 1e-3f);
}

} // namespace
