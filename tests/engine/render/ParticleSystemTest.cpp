/*
 * Drives a particle system by hand, calling Simulate with chosen steps and Emit with chosen counts
 * so that the expected numbers can be worked out. The fixture's emitter gives off 10 particles a
 * second that live 5 seconds, and the tests change the settings they are about. Only the renderer
 * test lets engine frames do the stepping.
 */
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Make(SimulationSpace space) {
        GameObject* o = GameObject::Create("Emitter");
        auto* p = o->AddComponent<ParticleSystem>(ParticleLook::Smoke);
        p->simulationSpace = space;
        p->emissionRate = 10;
        // Equal limits leave no room for chance, so a test can tell when a particle is due to die.
        p->minLifetime = p->maxLifetime = 5;
        p->maxParticles = 1000;
        return p;
    }
    Engine engine;
};

} // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsCapacity) {
    ParticleSystem* p = Make(SimulationSpace::Local);
    for (int i = 0; i < 10; ++i) p->Simulate(0.1f);
    EXPECT_EQ(p->ParticleCount(), 10);
    // Ten steps of 0.1 s at 10 a second made 10; twenty more would bring 30, so the limit is what
    // holds the count at 15. All this takes 3 s, within the 5 s lifetime, so no death hides an
    // extra birth.
    p->maxParticles = 15;
    for (int i = 0; i < 20; ++i) p->Simulate(0.1f);
    EXPECT_EQ(p->ParticleCount(), 15);
}

// Recolouring the shared tint recolours the particles born after it, in the system's alphas.
TEST_F(ParticleSystemTest, ATintGivesTheParticlesItsEmissionColour) {
    ParticleSystem* p = Make(SimulationSpace::Local);
    p->startColor = {0.8f, 0.8f, 0.8f, 0.5f};
    p->endColor = {0.9f, 0.9f, 0.9f, 0.0f};
    p->Emit(1);
    EXPECT_EQ(p->Particles().back().color, p->startColor) << "no tint: its own colours";
    p->tint = std::make_shared<Material>();
    p->tint->SetColor("_EmissionColor", {0.8f, 0.1f, 0.05f, 1.0f});
    p->Emit(1);
    // Red, green and blue come from the tint and alpha from startColor, 0.5, not the tint's 1;
    // DeathColor does the same with endColor's alpha of 0.
    EXPECT_EQ(p->Particles().back().color, Vec4(0.8f, 0.1f, 0.05f, 0.5f));
    EXPECT_EQ(p->DeathColor(), Vec4(0.8f, 0.1f, 0.05f, 0.0f));
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* p = Make(SimulationSpace::Local);
    p->minLifetime = p->maxLifetime = 0.5f;
    p->Emit(5);
    // Stop keeps the steady emission from adding to the five: 0.4 s would otherwise bring four
    // more.
    p->Stop();
    p->Simulate(0.4f);
    EXPECT_EQ(p->ParticleCount(), 5);
    p->Simulate(0.2f);
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseFreezesStopEndsEmissionPlayResumes) {
    ParticleSystem* p = Make(SimulationSpace::World);
    p->Simulate(0.5f);
    ASSERT_EQ(p->ParticleCount(), 5);
    std::vector<Particle> before(5), after(5);
    p->GetParticles(before);

    p->Pause();
    EXPECT_TRUE(p->IsPaused());
    EXPECT_FALSE(p->IsPlaying());
    p->Simulate(1.0f);
    p->GetParticles(after);
    EXPECT_EQ(p->ParticleCount(), 5);
    EXPECT_EQ(after[0].position, before[0].position);
    EXPECT_FLOAT_EQ(after[0].remainingLifetime, before[0].remainingLifetime);

    p->Stop();
    p->Simulate(1.0f);
    EXPECT_EQ(p->ParticleCount(), 5); // no new ones, the old ones still alive and moving
    p->GetParticles(after);
    EXPECT_NE(after[0].position, before[0].position);

    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    // Half a second at 10 a second adds five to the five still alive, the oldest of which is then
    // about 2 s into its 5 s life.
    p->Simulate(0.5f);
    EXPECT_EQ(p->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadMovedAndWrittenBack) {
    ParticleSystem* p = Make(SimulationSpace::World);
    p->transform().SetPosition({61, 5, 80});
    p->Emit(7);
    std::vector<Particle> buffer(size_t(p->Capacity()));
    int n = p->GetParticles(buffer);
    ASSERT_EQ(n, 7);
    for (int i = 0; i < n; ++i) buffer[size_t(i)].position += Vec3(-61, 0, -80);
    p->SetParticles(std::span<const Particle>(buffer.data(), size_t(n)));
    ASSERT_EQ(p->ParticleCount(), 7);
    for (const Particle& q : p->Particles()) {
        EXPECT_NEAR(q.position.x, 0.0f, 0.2f); // the smoke cone starts within its radius
        EXPECT_NEAR(q.position.z, 0.0f, 0.2f);
        EXPECT_NEAR(q.position.y, 5.0f, 0.2f);
    }
    // A short buffer takes only what fits; writing more than the capacity keeps the capacity.
    std::vector<Particle> three(3);
    EXPECT_EQ(p->GetParticles(three), 3);
    p->maxParticles = 4;
    // The buffer has an entry for the whole earlier capacity, far more than the 4 now allowed.
    p->SetParticles(buffer);
    EXPECT_EQ(p->ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    ParticleSystem* local = Make(SimulationSpace::Local);
    ParticleSystem* world = Make(SimulationSpace::World);
    for (ParticleSystem* p : {local, world}) {
        // With no speed and no gravity, a change in the bounds can come only from following the
        // object.
        p->minSpeed = p->maxSpeed = 0;
        p->gravity = 0;
        p->Emit(3);
        p->Stop();
        p->transform().SetPosition({10, 0, 0});
        p->Simulate(0.01f);
    }
    EXPECT_NEAR(local->WorldBounds().center.x, 10.0f, 0.2f);
    EXPECT_NEAR(world->WorldBounds().center.x, 0.0f, 0.2f);
}

TEST_F(ParticleSystemTest, TheRendererStepsSystemsByScaledTime) {
    engine.AddSystem(Renderer::Create(nullptr));
    ParticleSystem* p = Make(SimulationSpace::Local);
    // 0.3 s at 10 a second is three particles; with the time scale at 0 the next frame passes no
    // time to the system.
    engine.Frame(0.3f);
    EXPECT_EQ(p->ParticleCount(), 3);
    engine.GetClock().timeScale = 0;
    engine.Frame(0.3f);
    EXPECT_EQ(p->ParticleCount(), 3);
    p->gameObject().SetActive(false); // hidden systems are not stepped
    engine.GetClock().timeScale = 1;
    engine.Frame(0.3f);
    EXPECT_EQ(p->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, ACopyKeepsTheSettingsButNotTheRandomSequence) {
    ParticleSystem* original = Make(SimulationSpace::World);
    original->emissionRate = 42;
    GameObject* copyObject = Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->emissionRate, 42);
    original->Emit(3);
    copy->Emit(3);
    // Both emit three particles from the same settings, so equal velocities would mean a shared
    // random sequence.
    EXPECT_NE(original->Particles()[0].velocity, copy->Particles()[0].velocity);
}
