#pragma once
// The real main scene, headless, on a fresh profile, in the city view where it opens; with small
// stand-in bodies for the classes of the world that do not exist yet (a traffic car, its combo
// zone, a pedestrian), tagged as theirs would be.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Load(1);
        ASSERT_TRUE(GameControl::instance && GameUiController::instance && CarAssistant::instance);
        // A fresh profile opens on the introduction on the phone; these tests play the city.
        GameUiController::instance->PhoneMessagesBack();
        GameUiController::instance->PhoneCloseButton();
        game.Step();
    }

    GameControl& Control() { return *GameControl::instance; }
    GameUiController& Ui() { return *GameUiController::instance; }
    engine::VehicleController& Vehicle() { return *CarAssistant::instance->VehicleControl; }
    engine::GameObject& Car() { return Control().gameObject(); }
    static int Int(const char* key) { return engine::PlayerPrefs::GetInt(key); }
    static float Float(const char* key) { return engine::PlayerPrefs::GetFloat(key); }

    // The car moving straight ahead at that speed (km/h): the vehicle's reading as near as floats
    // allow, the car assistant's exactly.
    void SetSpeed(float kmh) {
        engine::Vec3 ahead = Car().transform().Forward();
        float v = kmh / 3.6f;
        // The nearest velocity whose length reads back as that speed.
        for (int i = 0; i < 8 && glm::length(ahead * v) * 3.6f != kmh; ++i)
            v = std::nextafter(v, glm::length(ahead * v) * 3.6f < kmh ? 1e9f : 0.0f);
        Car().GetComponent<engine::RigidBody>()->SetVelocity(ahead * v);
        CarAssistant::instance->Speed = kmh;
    }

    // A stand-in object with a box collider, tagged; a trigger or a solid.
    engine::Collider& StandIn(const std::string& tag, bool trigger) {
        engine::GameObject* o = engine::GameObject::Create("StandIn " + tag);
        o->SetTag(tag);
        o->transform().SetPosition(Car().transform().Position() + engine::Vec3(0.0f, 0.0f, 200.0f));
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vec3(2.0f));
        box->SetIsTrigger(trigger);
        return *box;
    }
    // The car's events with a stand-in, as the physics delivers them.
    void Enter(engine::Collider& zone) { Control().OnTriggerEnter(zone); }
    void Leave(engine::Collider& zone) { Control().OnTriggerExit(zone); }
    void Touch(engine::Collider& body) { Control().OnCollisionEnter(ContactWith(body)); }
    void Untouch(engine::Collider& body) { Control().OnCollisionExit(ContactWith(body)); }

    TestProfile profile;
    SceneHarness game;

private:
    static engine::Collision ContactWith(engine::Collider& other) {
        engine::Collision c;
        c.collider = &other;
        c.gameObject = &other.gameObject();
        return c;
    }
};
