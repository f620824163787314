/*
 * Remembers where each added body stood and, at most once per interval, puts the next one back
 * there with no linear velocity and a random spin.
 */
#include "app/DemoDropper.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

void DemoDropper::Add(engine::RigidBody* body) { drops_.push_back({body, body->transform().Position()}); }

void DemoDropper::Update() {
    timer_ += engine::Time::deltaTime();
    if (timer_ < interval || drops_.empty()) return;
    timer_ = 0;
    Drop& d = drops_[next_++ % drops_.size()];
    // An empty entry still uses up its turn and the interval.
    if (!d.body) return;
    d.body->transform().SetPositionAndRotation(d.start, engine::Quat(1, 0, 0, 0));
    d.body->SetVelocity(engine::Vec3(0.0f));
    using engine::Random;
    d.body->SetAngularVelocity({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)});
}
