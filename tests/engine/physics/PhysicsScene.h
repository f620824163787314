#pragma once
// A small physics scene for tests: an engine with a physics world and a few builders.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PhysicsScene : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::PhysicsWorld* world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());

    // A static box whose top face is at the given height.
    engine::GameObject* Ground(float top = 0.0f, float size = 400.0f, const std::string& tag = "Ground") {
        engine::GameObject* g = engine::GameObject::Create("ground");
        g->SetTag(tag);
        g->transform().SetPosition({0, top - 0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        return g;
    }

    engine::RigidBody* Box(const engine::Vec3& position, float mass = 1.0f, const engine::Vec3& size = {1, 1, 1}) {
        engine::GameObject* o = engine::GameObject::Create("box");
        o->transform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetMass(mass);
        return body;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02f);
    }
};
