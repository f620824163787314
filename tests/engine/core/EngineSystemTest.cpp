/*
 * Checks how an engine looks up its systems by type, and what a system finds while the engine is
 * being torn down. The system types have no behaviour except Asker, which does its lookup in its
 * destructor and passes the answer out through a pointer, because it is gone by the time the test
 * can look.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct Sound : EngineSystem {};
struct LoudSound : Sound {};
struct Physics : EngineSystem {};

// At its end, asks the engine for the sound system.
struct Asker : EngineSystem {
    explicit Asker(const Sound** seen) : seen_(seen) {}
    ~Asker() override { *seen_ = Engine::Current().GetSystem<Sound>(); }
    const Sound** seen_;
};

} // namespace

TEST(EngineSystems, EachTypeFindsTheFirstSystemOfItAddedBeforeOrAfterAMiss) {
    Engine engine;
    EXPECT_EQ(engine.GetSystem<Sound>(), nullptr);
    LoudSound* loud = engine.AddSystem(std::make_unique<LoudSound>());
    engine.AddSystem(std::make_unique<Sound>());
    // LoudSound is also a Sound and was added first, so it answers for both types, even though the
    // earlier lookup of Sound found nothing.
    EXPECT_EQ(engine.GetSystem<Sound>(), loud);
    EXPECT_EQ(engine.GetSystem<LoudSound>(), loud);
    EXPECT_EQ(engine.GetSystem<Physics>(), nullptr);
    Physics* physics = engine.AddSystem(std::make_unique<Physics>());
    EXPECT_EQ(engine.GetSystem<Physics>(), physics);
    EXPECT_EQ(engine.GetSystem<Sound>(), loud);
    Engine other; // another engine has systems of its own
    EXPECT_EQ(other.GetSystem<Sound>(), nullptr);
}

TEST(EngineSystems, ASystemGoingAwayFindsOnlyThoseStillThere) {
    // A marker address that is compared but not dereferenced: it tells a destructor that did not
    // run from one that found null.
    const Sound* seenAfter = reinterpret_cast<const Sound*>(1);
    const Sound* seenBefore = reinterpret_cast<const Sound*>(1);
    {
        Engine engine;
        engine.AddSystem(std::make_unique<Asker>(&seenAfter)); // goes last: the sound is gone by then
        engine.AddSystem(std::make_unique<Sound>());
        engine.AddSystem(std::make_unique<Asker>(&seenBefore)); // goes first
        ASSERT_NE(engine.GetSystem<Sound>(), nullptr);
    }
    EXPECT_NE(seenBefore, nullptr);
    EXPECT_NE(seenBefore, reinterpret_cast<const Sound*>(1));
    EXPECT_EQ(seenAfter, nullptr);
}
