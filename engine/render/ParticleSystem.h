#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/LiveSet.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Material;

enum class SimulationSpace : uint8_t { Local, World };
// The ready-made looks: soft grey puffs, additive fire, additive streaking sparks, falling streaks.
enum class ParticleLook : uint8_t { Smoke, Flame, Spark, Rain };
enum class EmitterShape : uint8_t { Cone, Box, Sphere };

// One live particle, in the system's simulation space (world, or the object's local space).
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Vec4 color{1.0f}; // at birth; fades toward the system's endColor over its life
    float size = 1.0f; // at birth; scaled toward endSize over its life
    float remainingLifetime = 1.0f;
    float startLifetime = 1.0f;
};

// Emits, moves and ages particles. The renderer steps every live system once per frame, after
// LateUpdate, by the scaled frame time. A new system is playing.
class ParticleSystem : public Component {
public:
    explicit ParticleSystem(ParticleLook look = ParticleLook::Smoke);

    // Sets every setting below to the look's own values.
    void ApplyLook(ParticleLook look);

    ParticleLook look;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 100;   // capacity
    float emissionRate = 10;  // particles per second while playing
    float minLifetime = 1, maxLifetime = 1;
    float minSpeed = 1, maxSpeed = 1;
    float minSize = 0.2f, maxSize = 0.2f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // A shared material the game recolours: when set, the particles take its "_EmissionColor"
    // (the tyre smoke the garage paints), with startColor's and endColor's alphas.
    std::shared_ptr<Material> tint;
    float endSize = 1.0f;  // size at the end of a life, as a multiple of the size at birth
    float gravity = 0.0f;  // multiple of 9.81 m/s² downwards (negative rises)
    float drag = 0.0f;     // fraction of speed lost per second
    EmitterShape shape = EmitterShape::Cone;
    Vec3 direction{0.0f, 0.0f, 1.0f}; // local direction of emission
    float coneAngle = 25.0f;          // degrees around direction
    float radius = 0.1f;              // cone base and sphere radius
    Vec3 boxSize{1.0f};
    float stretch = 0.0f; // streaks: drawn length grows by speed times this

    // Play starts or resumes emission and motion; Pause freezes everything; Stop ends emission
    // while the live particles run out.
    void Play() { state_ = State::Playing; }
    void Pause() { state_ = State::Paused; }
    void Stop() { state_ = State::Stopped; }
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }

    int Capacity() const { return maxParticles; }
    int ParticleCount() const { return int(particles_.size()); }
    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles (at most the capacity are kept).
    void SetParticles(std::span<const Particle> particles);
    const std::vector<Particle>& Particles() const { return particles_; }

    // The colours a particle is born with and fades to: startColor and endColor, tinted.
    Vec4 BirthColor() const { return Tinted(startColor); }
    Vec4 DeathColor() const { return Tinted(endColor); }

    void Emit(int count);
    void Simulate(float dt);
    // Around the live particles, in world space.
    Bounds WorldBounds() const;
    // From simulation space to world space as drawn (a body's interpolated pose included).
    Mat4 SimulationToWorld() const;

    static const std::vector<ParticleSystem*>& AllSystems() { return LiveSet<ParticleSystem>::Items(); }
    void OnEnable() override { LiveSet<ParticleSystem>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<ParticleSystem>::Erase(liveEntry_); }
    // World-space particles move with the re-centred world; paused or playing, the state stays.
    void OnOriginShift(const Vec3& move) override;

private:
    enum class State : uint8_t { Playing, Paused, Stopped };
    friend class LiveSet<ParticleSystem>;

    // Each system draws its own random sequence, so particles never disturb the game's random
    // numbers; a copy (Instantiate) starts a sequence of its own.
    struct Sequence {
        uint32_t state;
        Sequence();
        Sequence(const Sequence&) : Sequence() {}
        Sequence& operator=(const Sequence&) {
            state = Sequence().state;
            return *this;
        }
    };

    Vec4 Tinted(const Vec4& color) const;
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    LiveSet<ParticleSystem>::Entry liveEntry_;
    State state_ = State::Playing;
    std::vector<Particle> particles_;
    double emitDebt_ = 0;
    Sequence random_;
    Bounds bounds_; // in simulation space
};

} // namespace engine
