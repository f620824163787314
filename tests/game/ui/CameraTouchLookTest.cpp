// Touch look on the city camera: a finger on the drag area turns it, the driving controls don't,
// and it swings back behind the car two seconds after the last touch.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/ui/MobileControlForCameraRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kWidth = 1000, kHeight = 500;

class CameraTouchLook : public ::testing::Test {
protected:
    CameraTouchLook() {
        // The screen size must be known before any finger event, because touches arrive as
        // fractions of it and the tests count in pixels.
        input->SetScreenSize(kWidth, kHeight);
        GameObject* camera = GameObject::Create("Main Camera");
        chase = camera->AddComponent<ChaseCamera>();
        look = camera->AddComponent<MobileControlForCameraRig>();
        look->Cfl = chase;
        // One frame runs with both components in place before a test sends its first event.
        engine.Frame(0.02f);
    }
    // Pixels from the top-left corner, as SDL sends them.
    void Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        // SDL reports finger positions as fractions of the window, so pixel 500 of 1000 is sent as
        // 0.5.
        e.tfinger.x = x / kWidth;
        e.tfinger.y = y / kHeight;
        input->HandleEvent(e);
    }
    void Seconds(float s) {
        // The small slack absorbs float error in the running sum, so 0.2 s runs ten frames and not
        // an eleventh.
        for (float t = 0; t < s - 1e-4f; t += 0.02f) engine.Frame(0.02f);
    }

    // The engine must stay declared above the input, whose initialiser already uses it.
    Engine engine;
    Input* input = engine.AddSystem(std::make_unique<Input>());
    ChaseCamera* chase = nullptr;
    MobileControlForCameraRig* look = nullptr;
};

} // namespace

TEST_F(CameraTouchLook, TheFirstTouchTurnsTheCameraThroughTheGate) {
    struct Case {
        float gate, dx, dy, x, y;
    };
    // Each expected reading is a tenth of the move times the gate, with y turned over: gate 0.5
    // and a move of (40, -10) give 2 and 0.5.
    for (Case c : {Case{1, 30, 0, 3, 0}, Case{0, 30, 0, 0, 0}, Case{1, -20, 50, -2, -5}, Case{0.5f, 40, -10, 2, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "gate " << c.gate << ", moved " << c.dx << "," << c.dy);
        look->DragAreaTouch(c.gate);
        Finger(SDL_FINGERDOWN, 500, 250);
        engine.Frame(0.02f);
        Finger(SDL_FINGERMOTION, 500 + c.dx, 250 + c.dy); // SDL's y grows downwards
        engine.Frame(0.02f);
        EXPECT_FLOAT_EQ(look->HandleAxisInputDelegate("Mouse X"), c.x);
        EXPECT_FLOAT_EQ(look->HandleAxisInputDelegate("Mouse Y"), c.y);
        // Lifting the finger makes the next case start with a first touch again.
        Finger(SDL_FINGERUP, 500 + c.dx, 250 + c.dy);
        engine.Frame(0.02f);
    }
}

TEST_F(CameraTouchLook, WithoutATouchTheMouseAxesPassUngated) {
    // A closed gate would zero a touch, so a reading that gets through shows the gate was not
    // applied.
    look->DragAreaTouch(0);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 200;
    e.motion.xrel = 40;
    e.motion.yrel = 10;
    input->HandleEvent(e);
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(look->HandleAxisInputDelegate("Mouse X"), Input::GetAxis("Mouse X"));
    // Without this, the comparison above would also hold if both sides were zero.
    EXPECT_NE(look->HandleAxisInputDelegate("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(look->HandleAxisInputDelegate("Mouse Y"), Input::GetAxis("Mouse Y"));
}

TEST_F(CameraTouchLook, OtherAxesReadZeroAndAreLogged) {
    ScopedLogCapture log;
    EXPECT_EQ(look->HandleAxisInputDelegate("Horizontal"), 0.0f);
    EXPECT_TRUE(log.Contains("Input <Horizontal> not recognyzed."));
}

TEST_F(CameraTouchLook, RecentringStartsTwoSecondsAfterTheLastTouchAndStopsAtTheNext) {
    Finger(SDL_FINGERDOWN, 100, 100);
    engine.Frame(0.02f);
    EXPECT_FALSE(chase->recentre);
    // Three seconds is longer than the recentring delay, so only the held finger can be keeping it
    // off.
    Seconds(3);
    EXPECT_FALSE(chase->recentre) << "a finger held still keeps it off";
    Finger(SDL_FINGERUP, 100, 100);
    engine.Frame(0.02f);
    // The two waits bracket the delay: still off at about 1.9 s, on by about 2.1 s.
    Seconds(1.9f);
    EXPECT_FALSE(chase->recentre);
    Seconds(0.2f);
    EXPECT_TRUE(chase->recentre);
    Finger(SDL_FINGERDOWN, 100, 100);
    engine.Frame(0.02f);
    EXPECT_FALSE(chase->recentre);

    // The finger is still down and no frame follows, so the deactivation itself has to switch
    // recentring back on.
    look->gameObject().SetActive(false);
    EXPECT_TRUE(chase->recentre) << "switched back on when the look goes away";
}
