/*
 * Steps an engine by hand to check that the start scene gives way to the main one after two
 * seconds of scaled time.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/profile/GameFirstScene.h"

#include <gtest/gtest.h>

namespace {

struct Scenes {
    engine::Engine engine;
    Scenes() {
        engine.RegisterScene(0, "start", [](engine::Engine&) {
            engine::GameObject::Create("GameFirstScene")->AddComponent<GameFirstScene>();
        });
        engine.RegisterScene(1, "main", [](engine::Engine&) { engine::GameObject::Create("Main"); });
        engine.LoadSceneNow(0);
    }
    void Run(float seconds, float dt = 0.01f) {
        // The margin keeps rounding in the summed t from adding a frame: 1.95 s is 195 frames.
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
    }
};

} // namespace

TEST(GameFirstScene, OpensTheMainSceneAfterTwoSecondsOfGameTime) {
    Scenes s;
    s.Run(1.95f);
    EXPECT_EQ(s.engine.ActiveSceneIndex(), 0);
    s.Run(0.1f);
    EXPECT_EQ(s.engine.ActiveSceneIndex(), 1);
    EXPECT_NE(s.engine.Find("Main"), nullptr);
    EXPECT_EQ(s.engine.Find("GameFirstScene"), nullptr) << "the start scene is replaced";

    // Game speed stretches the wait: at half speed it takes four seconds.
    s.engine.LoadSceneNow(0);
    // The 3.9 s below count as 1.95 s of game time, the 0.2 s after them bring it to 2.05.
    engine::Time::SetTimeScale(0.5f);
    s.Run(3.9f);
    EXPECT_EQ(s.engine.ActiveSceneIndex(), 0);
    s.Run(0.2f);
    EXPECT_EQ(s.engine.ActiveSceneIndex(), 1);
    // The scale is set statically, not on this engine, so later tests would inherit it.
    engine::Time::SetTimeScale(1.0f);
}
