#pragma once
// The Bullet objects behind a PhysicsWorld, shared by its sources.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// Parts of one body never pair with each other.
struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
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
    SameBodyFilter filter;
    std::vector<BodyStep> steps; // reused every fixed step
};

} // namespace engine
