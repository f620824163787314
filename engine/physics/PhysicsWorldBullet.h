#pragma once
// The Bullet objects behind a PhysicsWorld, shared by its sources.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Which pairs the broadphase keeps: never two parts of one body, never two layers that do not
// meet. A Bullet object's second user index is the layer it pairs as.
struct PairFilter : btOverlapFilterCallback {
    std::array<std::uint32_t, 32> meets; // bit j of entry i: layers i and j meet

    PairFilter() { meets.fill(~0u); }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!(meets[static_cast<unsigned>(a->getUserIndex2()) & 31u] >> (static_cast<unsigned>(b->getUserIndex2()) & 31u) & 1u))
            return false;
        return a->getUserIndex() == 0 || a->getUserIndex() != b->getUserIndex();
    }
};

// One body's plan for the current fixed step.
struct BodyStep {
    btTransform from = btTransform::getIdentity(); // kinematic bodies: pose before and after the step
    btTransform to = btTransform::getIdentity();
    float linearFactor = 1.0f; // drag per sub-step
    float angularFactor = 1.0f;
    bool simulated = false; // dynamic and awake
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<BodyStep> steps; // reused every fixed step
};

} // namespace engine
