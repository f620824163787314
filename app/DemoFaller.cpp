/*
 * Integrates a fall by hand, speed before height, bouncing at halfHeight.
 */
#include "app/DemoFaller.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void DemoFaller::Start() {
    engine::Vec3 p = transform().Position();
    transform().SetPosition({p.x, startHeight, p.z});
}

void DemoFaller::Update() {
    float dt = engine::Time::deltaTime();
    engine::Vec3 p = transform().Position();
    velocity_ -= 9.81f * dt;
    p.y += velocity_ * dt;
    if (p.y < halfHeight) {
        p.y = halfHeight;
        velocity_ = -velocity_ * 0.55f;
        // The first six touches rebound at 55% of the speed; the seventh resets height, speed and
        // count for a new cycle.
        if (++bounces_ > 6) { // settled: drop again
            p.y = startHeight;
            velocity_ = 0;
            bounces_ = 0;
        }
    }
    transform().SetPosition(p);
    transform().Rotate({0.0f, spinDegreesPerSecond * dt, spinDegreesPerSecond * 0.5f * dt});
}
