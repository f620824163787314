/*
 * Runs a pool of particles held in simulation space. Simulate ages and moves the live ones, emits
 * what the rate owes, then rebuilds the bounds, so newborn particles count in the box but first
 * move on the next step. Emit converts to world space at birth when the system simulates there;
 * otherwise SimulationToWorld carries the object's pose. Removal reorders the pool, so an index
 * does not identify a particle from one step to the next.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint32_t> g_seed{0x9e3779b9u};
constexpr float kGravity = 9.81f;
} // namespace

// The atomic step gives successive sequences different seeds, even across threads. The low bit is
// forced on because xorshift started at zero would return zero for ever.
ParticleSystem::Sequence::Sequence() : state(g_seed.fetch_add(0x6d2b79f5u) | 1u) {}

ParticleSystem::ParticleSystem(ParticleLook l) : look(l) { ApplyLook(l); }

void ParticleSystem::ApplyLook(ParticleLook l) {
    look = l;
    // Common values are reset first, so going from Rain to another look drops its world space, box
    // shape and streaks.
    simulationSpace = SimulationSpace::Local;
    shape = EmitterShape::Cone;
    direction = {0, 0, 1};
    gravity = drag = stretch = 0;
    radius = 0.1f;
    switch (l) {
    case ParticleLook::Smoke:
        maxParticles = 120; emissionRate = 10;
        minLifetime = 2.0f; maxLifetime = 3.0f; minSpeed = 0.5f; maxSpeed = 1.0f;
        minSize = 0.4f; maxSize = 0.8f; endSize = 3.0f;
        startColor = {0.45f, 0.45f, 0.47f, 0.55f}; endColor = {0.6f, 0.6f, 0.62f, 0.0f};
        gravity = -0.03f; drag = 0.3f; coneAngle = 15;
        break;
    case ParticleLook::Flame:
        maxParticles = 120; emissionRate = 80;
        minLifetime = 0.25f; maxLifetime = 0.45f; minSpeed = 2.0f; maxSpeed = 3.0f;
        minSize = 0.25f; maxSize = 0.4f; endSize = 0.3f;
        startColor = {1.0f, 0.8f, 0.35f, 1.0f}; endColor = {1.0f, 0.15f, 0.0f, 0.0f};
        coneAngle = 8;
        break;
    case ParticleLook::Spark:
        maxParticles = 200; emissionRate = 30;
        minLifetime = 0.4f; maxLifetime = 0.8f; minSpeed = 4.0f; maxSpeed = 8.0f;
        minSize = 0.04f; maxSize = 0.08f; endSize = 0.5f;
        startColor = {1.0f, 0.9f, 0.6f, 1.0f}; endColor = {1.0f, 0.4f, 0.1f, 0.0f};
        gravity = 1.0f; stretch = 0.04f; coneAngle = 35;
        break;
    case ParticleLook::Rain:
        simulationSpace = SimulationSpace::World;
        // 1500 a second living at most 1.5 s is about 2250 alive, which fits under the 3000
        // capacity.
        maxParticles = 3000; emissionRate = 1500;
        minLifetime = 1.2f; maxLifetime = 1.5f; minSpeed = 14.0f; maxSpeed = 18.0f;
        minSize = 0.02f; maxSize = 0.03f; endSize = 1.0f;
        startColor = {0.75f, 0.8f, 0.9f, 0.45f}; endColor = startColor;
        // The box has no height: drops are born on a flat 40 by 40 sheet and fall between 16.8 and
        // 27 units before they expire.
        shape = EmitterShape::Box; boxSize = {40.0f, 0.0f, 40.0f}; direction = {0, -1, 0};
        stretch = 0.035f;
        break;
    }
}

Vec4 ParticleSystem::Tinted(const Vec4& color) const {
    // The tint replaces only the colour; alpha stays with the caller's value, so the fade still
    // works.
    return tint ? Vec4(Vec3(tint->GetColor("_EmissionColor")), color.a) : color;
}

float ParticleSystem::Random01() {
    uint32_t& x = random_.state; // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return float(x >> 8) * (1.0f / 16777216.0f);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return int(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative maxParticles counts as zero here, since the cast to size_t would otherwise make
    // it huge.
    size_t n = std::min(particles.size(), size_t(std::max(maxParticles, 0)));
    particles_.assign(particles.begin(), particles.begin() + std::ptrdiff_t(n));
}

Mat4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == SimulationSpace::World ? Mat4(1.0f) : RigidBody::RenderMatrix(transform());
}

void ParticleSystem::Emit(int count) {
    // With 95 alive and a capacity of 100, a request for 10 makes 5. The room is negative if
    // maxParticles was lowered below the live count, and then nothing is emitted.
    count = std::min(count, maxParticles - ParticleCount());
    if (count <= 0) return;
    const Mat4& toWorld = transform().LocalToWorldMatrix();
    Vec3 axis = SafeNormalize(direction);
    if (glm::length(axis) == 0) axis = {0, 0, 1};
    // Two directions across the emission axis.
    Vec3 across1 = SafeNormalize(glm::cross(axis, std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    // Already unit length, as axis and across1 are perpendicular units. The helper vector above
    // switches to X for a near-vertical axis, where a cross product with Y would vanish.
    Vec3 across2 = glm::cross(axis, across1);
    const float twoPi = 6.2831853f;
    for (int i = 0; i < count; ++i) {
        Vec3 pos{0.0f}, dir = axis;
        switch (shape) {
        case EmitterShape::Cone: {
            // The square root spreads births evenly over the disc: a draw of 0.25 gives half the
            // radius, and that inner disc holds a quarter of the area.
            float a = Random01() * twoPi, r = radius * std::sqrt(Random01());
            pos = (across1 * std::cos(a) + across2 * std::sin(a)) * r;
            float tilt = glm::radians(coneAngle) * std::sqrt(Random01()), turn = Random01() * twoPi;
            dir = axis * std::cos(tilt) + (across1 * std::cos(turn) + across2 * std::sin(turn)) * std::sin(tilt);
            break;
        }
        case EmitterShape::Box:
            pos = (Vec3(Random01(), Random01(), Random01()) - 0.5f) * boxSize;
            break;
        case EmitterShape::Sphere: {
            // A uniform height with a uniform angle covers the sphere evenly, without crowding the
            // poles.
            float z = Range(-1, 1), a = Random01() * twoPi, s = std::sqrt(1 - z * z);
            dir = {s * std::cos(a), z, s * std::sin(a)};
            // The cube root does the same for volume: a draw of 0.125 gives half the radius, which
            // encloses an eighth of the ball.
            pos = dir * radius * std::cbrt(Random01());
            break;
        }
        }
        Particle p;
        p.position = pos;
        p.velocity = dir * Range(minSpeed, maxSpeed);
        if (simulationSpace == SimulationSpace::World) {
            p.position = Vec3(toWorld * Vec4(pos, 1.0f));
            // Only rotated, so the object's scale moves the birth point but does not change the
            // speed.
            p.velocity = transform().Rotation() * p.velocity;
        }
        p.color = BirthColor();
        p.size = Range(minSize, maxSize);
        p.startLifetime = p.remainingLifetime = std::max(Range(minLifetime, maxLifetime), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    Vec3 fall{0.0f, -kGravity * gravity, 0.0f};
    // Velocities are in the object's axes here, so the fall is turned into them to keep pointing
    // down in the world when the object tilts.
    if (simulationSpace == SimulationSpace::Local) fall = glm::inverse(transform().Rotation()) * fall;
    // Clamped so that strong drag over a long frame stops a particle instead of reversing it: drag
    // 3 over 0.5 s would give -0.5.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            // The last particle fills the gap. The index stays put, because the one moved in has
            // not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (state_ == State::Playing) {
        // Carries the fraction between frames: 10 a second at 60 frames a second adds about 0.167
        // each, so one is born every sixth frame. The small nudge counts a sum that rounding left
        // just under a whole number, and the max keeps it from leaving a negative debt.
        emitDebt_ += double(emissionRate) * dt;
        int n = int(std::floor(emitDebt_ + 1e-6));
        emitDebt_ = std::max(0.0, emitDebt_ - n);
        Emit(n);
    }
    if (particles_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = particles_[0].position, hi = lo;
    float biggest = 0;
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        // One margin for the whole box: the largest size a particle reaches in its life plus its
        // streak length.
        biggest = std::max(biggest, p.size * std::max(1.0f, endSize) + glm::length(p.velocity) * stretch);
    }
    bounds_ = Bounds::FromMinMax(lo - biggest, hi + biggest);
}

void ParticleSystem::OnOriginShift(const Vec3& move) {
    if (simulationSpace != SimulationSpace::World) return;
    for (Particle& p : particles_) p.position += move;
    // The bounds move too, since a paused system does not rebuild them in Simulate. Local
    // particles need nothing, as their object's transform carries them.
    bounds_.center += move;
}

Bounds ParticleSystem::WorldBounds() const { return bounds_.Transformed(SimulationToWorld()); }

} // namespace engine
