// The touch-button set of the shipped layout (assets/ui/TouchDrive.json), pressed through the
// UI's event system, driving a real car.
#include "VehicleScene.h"

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/TouchDriveControls.h"
#include "engine/vehicle/VehicleComponentTypes.h"
#include "support/TestProfile.h"

#include <SDL.h>

using namespace engine;

namespace {

// Loads the touch layout beside a real car and plays fingers on it through the UI event system. A
// press goes to an element's screen position, a physics step lets the car read the controls, and
// the test then looks at the car's inputs or at which elements are shown. Input mode and touch
// scheme are static state shared by all tests, so SetUp chooses them before loading and TearDown
// puts them back. Types must be registered before the layout is loaded.
class TouchControls : public VehicleScene {
protected:
    TestProfile profile;
    Input* input = engine.AddSystem(std::make_unique<Input>()); // the player's car reads its controls
    // Borrowed from the layout's object tree and valid only while layout holds it; null until
    // SetUp has found it.
    TouchDriveControls* touch = nullptr;
    LayoutFile layout;

    void SetUp() override {
        DriveControls::SetMode(DriveInputMode::Touch);
        DriveControls::SetScheme(TouchScheme::Buttons);
        RegisterVehicleComponentTypes();
        layout = LayoutFile::Load("TouchDrive");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use layout
        // and touch without checking them.
        ASSERT_NE(layout.Root(), nullptr);
        touch = layout.Root()->GetComponent<TouchDriveControls>();
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(TouchDriveControls::Current(), touch);
        Steps(1);
    }
    // The mode and scheme outlive the fixture; left at Touch, they would leak into the next test
    // in the same process.
    void TearDown() override {
        DriveControls::SetMode(DriveInputMode::Desktop);
        DriveControls::SetScheme(TouchScheme::Buttons);
    }
    // Dereferences the result at once, so the name must exist in the layout.
    GameObject& Element(const char* name) { return *layout.Find(name); }
    // Also false when the element itself is on but a parent is hidden.
    bool Shown(const char* name) { return Element(name).ActiveInHierarchy(); }
    // A point of an element's rect on the screen: (0, 0) its bottom left, (1, 1) its top right.
    Vec2 At(const char* name, Vec2 fraction = {0.5f, 0.5f}) {
        // Works per axis: in a rect from (100, 50) to (300, 150) the fraction (0.5, 0.02) gives
        // (200, 52).
        Rect r = Element(name).GetComponent<RectTransform>()->ScreenBounds();
        return r.min + (r.max - r.min) * fraction;
    }
    UiEventSystem& Events() { return UiSystem::Of(engine).Events(); }
};

} // namespace

TEST_F(TouchControls, CheckControllerShowsTheDosedPedalOrThePlainGasButtonAsTheSettingSays) {
    struct Case {
        // The setting counts backwards: 1 asks for the plain button and 0 for the dosed pedal.
        int stored;
        bool dosed;
    };
    for (Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt("DOSED GAS", c.stored);
        // Sent by name through the tree, so renaming the method would break this call without a
        // compile error.
        layout.Root()->BroadcastMessage("CheckController");
        EXPECT_EQ(touch->DosedGas(), c.dosed);
        EXPECT_EQ(Shown("Gas"), c.dosed);
        EXPECT_EQ(Shown("GasFull"), !c.dosed);
        for (const char* name : {"Brake", "Handbrake", "Nitro", "Left", "Right"}) EXPECT_TRUE(Shown(name)) << name;
    }
}

TEST_F(TouchControls, CheckControllerDoesNothingWithoutAPlayerCarAndOutsideTouchModeHidesTheButtons) {
    // 1 would switch the dosed pedal off if it were read, so DosedGas staying true shows that it
    // was not.
    PlayerPrefs::SetInt("DOSED GAS", 1);
    car->gameObject().SetActive(false);
    touch->CheckController();
    EXPECT_TRUE(touch->DosedGas()) << "no player car: the setting is not read";
    // The car is back before the second half, so the buttons vanish because of the mode and not
    // for want of a player.
    car->gameObject().SetActive(true);

    DriveControls::SetMode(DriveInputMode::Desktop);
    touch->CheckController();
    for (const char* name : {"Gas", "GasFull", "Brake", "Handbrake", "Nitro", "Left", "Right", "SteeringWheel"})
        EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(TouchControls, EachSchemeShowsItsSteering) {
    struct Case {
        TouchScheme scheme;
        bool buttons, wheel;
    };
    // Starts with a scheme other than the one SetUp chose, so each round is a real change. Tilt
    // shows neither buttons nor wheel.
    for (Case c : {Case{TouchScheme::SteeringWheel, false, true}, Case{TouchScheme::Tilt, false, false},
                   Case{TouchScheme::Buttons, true, false}}) {
        DriveControls::SetScheme(c.scheme);
        Steps(1);
        EXPECT_EQ(Shown("Left"), c.buttons);
        EXPECT_EQ(Shown("Right"), c.buttons);
        EXPECT_EQ(Shown("SteeringWheel"), c.wheel);
        EXPECT_TRUE(Shown("Brake"));
    }
}

TEST_F(TouchControls, PressingTheButtonsDrivesThePlayersCar) {
    // Each finger has its own pointer id, which its move and release must repeat. The point lies
    // 2% above the lower edge, inside the rect, hence the tolerance on the gas below.
    Events().PointerDown(1, At("Gas", {0.5f, 0.02f}));
    Events().PointerDown(2, At("Right"));
    Steps(1);
    EXPECT_NEAR(car->gasInput, touch->dosedGasMinimum, 0.03f) << "the bottom of the dosed pedal";
    EXPECT_GT(car->steerInput, 0.0f);
    // The finger slides up without being lifted, so the pedal has to follow a drag as well as a
    // press.
    Events().PointerMove(1, At("Gas", {0.5f, 0.98f}));
    Steps(1);
    EXPECT_GT(car->gasInput, 0.97f) << "the top of the dosed pedal";

    Events().PointerUp(1, At("Gas", {0.5f, 0.98f}));
    Events().PointerUp(2, At("Right"));
    Events().PointerDown(3, At("Brake"));
    Events().PointerDown(4, At("Handbrake"));
    Steps(1);
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_EQ(car->brakeInput, 1.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    Events().PointerUp(3, At("Brake"));
    Events().PointerUp(4, At("Handbrake"));

    // The nitro button sets the nitro pedal as it goes down and up.
    Events().PointerDown(5, At("Nitro"));
    Steps(1);
    EXPECT_EQ(car->boostInput, 1.0f);
    // No new event arrives in these steps: a held button must keep the pedal down.
    Steps(3);
    EXPECT_EQ(car->boostInput, 1.0f);
    Events().PointerUp(5, At("Nitro"));
    Steps(1);
    EXPECT_EQ(car->boostInput, 0.0f);
}

TEST_F(TouchControls, TheSteeringWheelTurnsWithTheFingerAndComesBackWhenLetGo) {
    DriveControls::SetScheme(TouchScheme::SteeringWheel);
    Steps(1);
    Vec2 centre = At("SteeringWheel");
    // A quarter turn clockwise: from the top of the wheel round to its right.
    Events().PointerDown(1, centre + Vec2(0, 120));
    Steps(1);
    for (int i = 1; i <= 9; ++i) {
        // Angles count anticlockwise from the right, so falling from 80 to 0 degrees in nine moves
        // goes clockwise from near the top to the right.
        float a = 90.0f - 10.0f * static_cast<float>(i);
        Events().PointerMove(1, centre + 120.0f * Vec2(std::cos(a * Mathf::Deg2Rad), std::sin(a * Mathf::Deg2Rad)));
        Steps(1);
    }
    // Accepts 69.5 to 90.5 degrees, so up to two of the ten-degree moves may be lost before the
    // drag begins.
    EXPECT_NEAR(touch->WheelAngle(), 90.0f - 10.0f, 10.5f); // the drag starts after its threshold
    EXPECT_NEAR(touch->Steer(), touch->WheelAngle() / touch->maxWheelAngle, 1e-5f);
    EXPECT_GT(car->steerInput, 0.0f) << "clockwise steers right";
    Events().PointerUp(1, centre + Vec2(120, 0));
    // 20 steps are 0.4 s; the wheel must reach exactly zero in that time, not just come near it.
    Steps(20);
    EXPECT_EQ(touch->WheelAngle(), 0.0f);
}

TEST_F(TouchControls, TheBrakeGoesToItsHomeUnlessTheTiltSchemeHasMovedIt) {
    Vec3 home(900, 300, 0);
    touch->RememberBrakeHome(home);
    EXPECT_EQ(Element("Brake").transform().Position(), home);

    DriveControls::SetScheme(TouchScheme::Tilt);
    Steps(2);
    // Left is hidden under Tilt, but its rect still gives the place to compare with.
    Vec2 left = At("Left", {0, 0});
    EXPECT_LT(glm::length(At("Brake", {0, 0}) - left), 1.0f) << "tilting steers: the brake takes the left button's place";
    // Under Tilt a new home is only stored. The brake stays put here and moves to (1000, 400) once
    // the Buttons scheme returns.
    touch->RememberBrakeHome({1000, 400, 0});
    Steps(1);
    EXPECT_LT(glm::length(At("Brake", {0, 0}) - left), 1.0f);

    DriveControls::SetScheme(TouchScheme::Buttons);
    Steps(1);
    EXPECT_EQ(Element("Brake").transform().Position(), Vec3(1000, 400, 0));
}

TEST_F(TouchControls, AFingerOnTheScreenSwitchesToTouchModeAndAKeyBackToDesktop) {
    engine::WindowSettings settings;
    // Events are dispatched by hand below, so no visible window is needed.
    settings.headless = true;
    Window* window = engine.AddSystem(Window::Create(settings));
    // A set made while the window is up listens to it.
    LayoutFile second = LayoutFile::Load("TouchDrive");
    // Start from Desktop, since SetUp left Touch on and the finger's effect would not show.
    DriveControls::SetMode(DriveInputMode::Desktop);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // An id other than SDL_MOUSE_TOUCHID, so the event counts as a real finger.
    finger.tfinger.touchId = 1;
    window->DispatchEvent(finger);
    EXPECT_EQ(DriveControls::Mode(), DriveInputMode::Touch);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    window->DispatchEvent(key);
    EXPECT_EQ(DriveControls::Mode(), DriveInputMode::Desktop);
    // The mouse pretending to be a finger changes nothing.
    finger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    // The mode is Desktop at this point, so a wrongly accepted event would show as a switch to
    // Touch.
    window->DispatchEvent(finger);
    EXPECT_EQ(DriveControls::Mode(), DriveInputMode::Desktop);
}
