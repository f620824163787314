// The touch joystick: value over the radius, clamped at the circle, axis locks, one finger at a
// time, release on deactivation, and the dynamic stick that shows under the finger.
#include "engine/ui/UiTestSupport.h"

#include "engine/ui/Image.h"
#include "game/ui/JoystickUI.h"

#include <memory>
#include <vector>

using namespace uitest;

namespace {

class Joystick : public UiTest {
protected:
    // Builds a ring, a knob and the stick that drives them. Calling it again replaces the
    // fixture's pointers, but the earlier objects stay in the scene.
    JoystickUI* MakeStick(bool dynamic, JoystickUI::HareketModu mode = JoystickUI::HareketModu::XveY) {
        GameObject* ring = Make("Ring", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 300}, {300, 300}});
        background = ring->AddComponent<Image>();
        GameObject* knobObject = Make("Knob", ring, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150}});
        knob = knobObject->AddComponent<Image>();
        GameObject* holder = GameObject::Create("Stick");
        holder->SetActive(false); // the scene sets the fields before the stick wakes
        stick = holder->AddComponent<JoystickUI>();
        stick->joystickImage = knob;
        stick->joystickArkaplanImage = background;
        stick->dinamikKonumlandir = dynamic;
        stick->hareketEkseni = mode;
        // Shared: the engine, which outlives this fixture's members, releases the stick at its end.
        stick->joystickHareketEvent.listeners.push_back([log = raisedLog](Vec2 v) { log->push_back(v); });
        // Waking the stick comes last, after its images, mode and listener are set, and one frame
        // then runs before a test touches it.
        holder->SetActive(true);
        Frame();
        return stick;
    }
    Vec3 KnobAt() const { return knob->transform().Position(); }

    Image* background = nullptr;
    Image* knob = nullptr;
    JoystickUI* stick = nullptr;
    // The listener holds its own share of this log, so a value raised while the engine shuts down
    // still has somewhere to go.
    std::shared_ptr<std::vector<Vec2>> raisedLog = std::make_shared<std::vector<Vec2>>();
    // Must stay below the log it is bound to, because members are initialised in the order they
    // are declared.
    std::vector<Vec2>& raised = *raisedLog;
};

TEST_F(Joystick, ValueIsTheOffsetOverTheRadiusClampedAtTheCircle) {
    using M = JoystickUI::HareketModu;
    struct Case {
        M mode;
        Vec2 drag, value, knobOffset;
    };
    // The radius is 128. A drag of (300, 400) is 500 long, so it is cut by 128/500 to (76.8,
    // 102.4), giving (0.6, 0.8). A locked axis is dropped before the clamp: in the last case (500,
    // 20) becomes (0, 20) and keeps its full 20, where clamping first would leave about 5.
    for (Case c : {Case{M::XveY, {64, 0}, {0.5f, 0}, {64, 0}},
                   Case{M::XveY, {256, 0}, {1, 0}, {128, 0}},
                   Case{M::XveY, {128, 0}, {1, 0}, {128, 0}},       // on the circle: kept
                   Case{M::XveY, {0, -300}, {0, -1}, {0, -128}},
                   Case{M::XveY, {64, 64}, {0.5f, 0.5f}, {64, 64}},
                   Case{M::XveY, {300, 400}, {0.6f, 0.8f}, {76.8f, 102.4f}},
                   Case{M::SadeceX, {64, 64}, {0.5f, 0}, {64, 0}},
                   Case{M::SadeceY, {64, 64}, {0, 0.5f}, {0, 64}},
                   Case{M::SadeceY, {500, 20}, {0, 20.0f / 128}, {0, 20}}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", drag " << c.drag.x << "," << c.drag.y);
        MakeStick(false, c.mode);
        Vec3 centre = KnobAt();
        // Pressed off the knob's centre: the knob keeps its offset from the finger.
        Vec2 press = Vec2(centre) + Vec2(20, -10);
        // The value counts from the point of the press and not from the knob's centre: pressed 20
        // to the right and dragged by 64, it reads 64/128 = 0.5, not 84/128.
        ui.Events().PointerDown(1, press);
        ui.Events().PointerMove(1, press + c.drag);
        EXPECT_NEAR(stick->sonuc().x, c.value.x, 1e-5f);
        EXPECT_NEAR(stick->sonuc().y, c.value.y, 1e-5f);
        EXPECT_NEAR(KnobAt().x - centre.x, c.knobOffset.x, 1e-3f);
        EXPECT_NEAR(KnobAt().y - centre.y, c.knobOffset.y, 1e-3f);
        ASSERT_FALSE(raised.empty());
        // Listeners must get the same value that polling the stick returns.
        EXPECT_EQ(raised.back(), stick->sonuc());
        ui.Events().PointerUp(1, press + c.drag);
        EXPECT_EQ(stick->sonuc(), Vec2(0.0f));
        // Letting go has to raise a zero, or a listener would keep acting on the last value.
        EXPECT_EQ(raised.back(), Vec2(0.0f));
        EXPECT_EQ(KnobAt(), centre) << "released, the knob is back home";
        // Switched off before the next case builds another stick in the same place.
        stick->gameObject().SetActive(false);
    }
}

TEST_F(Joystick, ASecondFingerNeitherTakesOverNorReleases) {
    MakeStick(false);
    Vec2 centre(KnobAt());
    ui.Events().PointerDown(1, centre);
    ui.Events().PointerMove(1, centre + Vec2(64, 0));
    // The second finger presses on the knob where it now is, drags and lifts.
    Vec2 second = Vec2(KnobAt());
    // The handlers are called directly with finger 2, so the stick's own check of the finger is
    // tested, not the event system's routing.
    stick->ParmakDokundu({2, second});
    stick->ParmakSuruklendi({2, second + Vec2(0, 100)});
    stick->ParmakKalkti({2, second + Vec2(0, 100)});
    EXPECT_TRUE(stick->joystickeDokunuluyor);
    EXPECT_EQ(stick->joystickeDokunanParmakID, 1);
    // Still 64/128 from the first finger, with none of the second one's drag of 100 upwards.
    EXPECT_NEAR(stick->sonuc().x, 0.5f, 1e-5f);
    EXPECT_EQ(stick->sonuc().y, 0.0f);
}

TEST_F(Joystick, DeactivatedWhileHeldItRaisesZeroAndGoesIdle) {
    MakeStick(false);
    Vec2 centre(KnobAt());
    ui.Events().PointerDown(1, centre);
    ui.Events().PointerMove(1, centre + Vec2(-100, 0));
    // Makes sure the stick really is deflected before it is switched off.
    ASSERT_LT(stick->sonuc().x, 0.0f);
    stick->gameObject().SetActive(false);
    // No pointer-up comes in this test, so the deactivation itself must raise the zero and free
    // the stick.
    EXPECT_EQ(raised.back(), Vec2(0.0f));
    EXPECT_FALSE(stick->joystickeDokunuluyor);
    EXPECT_EQ(stick->sonuc(), Vec2(0.0f));
    EXPECT_EQ(knob->transform().LocalPosition(), Vec3(0.0f));
}

TEST_F(Joystick, ChangingTheRadiusMovesTheCircleAndTheScaleTogether) {
    MakeStick(false);
    // The one setting serves as divisor and as limit: with 64, a drag of 32 reads 0.5, and a drag
    // of 100 stops the knob at 64 with a value of 1.
    stick->hareketAlaniYaricap(64);
    Vec2 centre(KnobAt());
    ui.Events().PointerDown(1, centre);
    ui.Events().PointerMove(1, centre + Vec2(32, 0));
    EXPECT_NEAR(stick->sonuc().x, 0.5f, 1e-5f);
    ui.Events().PointerMove(1, centre + Vec2(100, 0));
    EXPECT_NEAR(stick->sonuc().x, 1.0f, 1e-5f);
    EXPECT_NEAR(KnobAt().x - centre.x, 64.0f, 1e-3f);
}

TEST_F(Joystick, ADynamicStickShowsUnderTheFingerAnywhereAndFades) {
    MakeStick(true);
    // Remembered so that the ring can be checked to move along with the knob.
    Vec3 ringFromKnob = background->transform().Position() - KnobAt();
    EXPECT_EQ(knob->color.a, 0.0f);
    EXPECT_EQ(background->color.a, 0.0f);
    GameObject* area = stick->dinamikJoystickHareketAlani ? &stick->dinamikJoystickHareketAlani->gameObject() : nullptr;
    // The stick creates this area itself: the fixture never makes one, so a null here means it was
    // not set up on waking.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Name(), "Dinamik Joystick Hareket Alani");
    EXPECT_EQ(area->transform().Parent(), &canvasObject->transform());
    EXPECT_EQ(area->transform().GetSiblingIndex(), 0);
    // It covers the whole canvas, which is why a press far from the stick still reaches it.
    EXPECT_EQ(stick->dinamikJoystickHareketAlani->ScreenBounds().Size(),
              canvasObject->GetComponent<RectTransform>()->ScreenBounds().Size());

    Vec2 finger(1200, 150); // far from where the layout put the stick
    ui.Events().PointerDown(4, finger);
    // A dynamic stick jumps to the finger, so the press itself is the centre and gives no
    // deflection.
    EXPECT_EQ(Vec2(KnobAt()), finger);
    EXPECT_EQ(background->transform().Position(), KnobAt() + ringFromKnob);
    EXPECT_EQ(stick->sonuc(), Vec2(0.0f)) << "touch-down alone gives no value";
    for (int i = 0; i < 13; ++i) Frame(); // 0.26 s
    EXPECT_EQ(knob->color.a, 1.0f);
    EXPECT_EQ(background->color.a, 1.0f);
    ui.Events().PointerMove(4, finger + Vec2(0, 64));
    EXPECT_NEAR(stick->sonuc().y, 0.5f, 1e-5f);

    ui.Events().PointerUp(4, finger + Vec2(0, 64));
    Frame();
    // One frame after the release the stick must still be partly visible; the thirteen frames
    // after it complete the fade.
    EXPECT_GT(knob->color.a, 0.0f) << "fading out, not gone at once";
    for (int i = 0; i < 13; ++i) Frame();
    EXPECT_EQ(knob->color.a, 0.0f);
    EXPECT_EQ(Vec3(knob->color), Vec3(1.0f)) << "the fade keeps the colour";
}

} // namespace
