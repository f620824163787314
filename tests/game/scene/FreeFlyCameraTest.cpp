/*
 * Holds keys down for a camera in a running engine and checks how far it flies in one second. The
 * fixture hands SDL key events straight to the Input system, then steps the engine in fixed 0.02 s
 * frames. One camera serves all the cases, so each hold releases its keys again and the move is
 * measured from wherever the last case ended.
 */
#include "game/scene/FreeFlyCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

SDL_Event KeyEvent(Uint32 type, Key key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
    return e;
}

class FreeFly : public ::testing::Test {
protected:
    FreeFly() {
        input->SetScreenSize(800, 600);
        camera = GameObject::Create("Camera");
        camera->transform().SetPositionAndRotation({10, 2, 0}, EulerToQuat({0, 90, 0})); // facing +x
        camera->AddComponent<FreeFlyCamera>();
    }
    void Hold(std::initializer_list<Key> keys, float seconds) {
        for (Key k : keys) input->HandleEvent(KeyEvent(SDL_KEYDOWN, k));
        // The small margin stops rounding in the summed t from adding a frame: one second is meant
        // to be 50 steps.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) engine.Frame(0.02f);
        for (Key k : keys) input->HandleEvent(KeyEvent(SDL_KEYUP, k));
        // Runs with the keys already up, yet still counts towards the measured move.
        engine.Frame(0.02f);
    }

    Engine engine;
    // Must stay below engine, which its initializer uses. Both are ready when the constructor body
    // runs.
    Input* input = engine.AddSystem(std::make_unique<Input>());
    GameObject* camera = nullptr;
};

TEST_F(FreeFly, FliesAlongTheViewSidewaysAndUpAtItsSpeed) {
    engine.Frame(0.02f);
    struct Case {
        std::initializer_list<Key> keys;
        Vec3 move; // in one second
    } cases[] = {
        {{Key::W}, {25, 0, 0}},
        {{Key::DownArrow}, {-25, 0, 0}},
        {{Key::D}, {0, 0, -25}}, // right of +x is -z
        {{Key::E}, {0, 25, 0}},
        {{Key::W, Key::LeftShift}, {100, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 before = camera->transform().Position();
        Hold(c.keys, 1.0f);
        const Vec3 moved = camera->transform().Position() - before;
        // The tolerance is a little more than one frame's travel at 25 units per second, 0.5.
        EXPECT_NEAR(moved.x, c.move.x, 0.6f);
        EXPECT_NEAR(moved.y, c.move.y, 0.6f);
        EXPECT_NEAR(moved.z, c.move.z, 0.6f);
    }
}

} // namespace
