// The race arrow's texture steps sideways on game time, each arrow on its own material.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/RaceArrowShaderFX.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs two arrows that start from one shared material through real engine frames and watches their
// texture offsets. The first arrow's offset is followed frame by frame, then compared with the
// second's and with the untouched shared material.
TEST(RaceArrow, StepsTwoTenthsBackAboutTwoAndAHalfTimesASecondEachArrowOnItsOwn) {
    engine::Engine engine;
    auto shared = std::make_shared<engine::Material>("Unlit");
    RaceArrowShaderFX* arrows[2];
    for (RaceArrowShaderFX*& arrow : arrows) {
        engine::GameObject* o = engine::GameObject::Create("Arrow");
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
        arrow = o->AddComponent<RaceArrowShaderFX>();
    }
    auto offset = [](RaceArrowShaderFX* a) { return a->Rend->SharedMaterial()->GetTextureOffset("_MainTex").x; };
    constexpr float dt = 1.0f / 60.0f;
    int steps = 0;
    float last = 0;
    // A step falls about every 24 or 25 frames, so 130 frames hold five steps and no sixth.
    for (int frame = 0; frame < 130; ++frame) { // 2.17 seconds
        engine.Frame(dt);
        if (offset(arrows[0]) != last) {
            ++steps;
            // The offset goes 0, -0.2, -0.4, -0.6, -0.8 and back to 0, so the fifth change reads
            // +0.8.
            EXPECT_NEAR(offset(arrows[0]) - last, steps == 5 ? 0.8f : -0.2f, 1e-5f) << "five steps make one whole turn";
            last = offset(arrows[0]);
        }
    }
    EXPECT_EQ(steps, 5) << "a step each time more than 0.4 s have gathered";
    EXPECT_EQ(offset(arrows[1]), offset(arrows[0])) << "the other arrow steps once a time too, not twice";
    EXPECT_EQ(shared->GetTextureOffset("_MainTex").x, 0.0f);

    engine::Time::SetTimeScale(0.0f);
    // A whole second would be enough for a step if the time scale did not stop it.
    engine.Frame(1.0f);
    EXPECT_EQ(offset(arrows[0]), last) << "paused";
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
