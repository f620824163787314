#pragma once
// The main scene with a mission point built for the rivals: four start slots in a row behind the
// car (the racers' three, then the player's), and checkpoints hung high above the street, where no
// agent can reach them, so a racer keeps the target it was given.
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/missions/RacePoint.h"
#include "support/MainSceneTest.h"

class RivalsScene : public MainSceneTest {
protected:
    // The city's own points go, as their container would with a mission of theirs under way.
    RacePoint& MakePoint(RacePoint::Mode mode, float target, int checkpoints = 3) {
        if (Control().RacePointParent) Control().RacePointParent->SetActive(false);
        engine::GameObject* all = engine::GameObject::Create("Mission points");
        engine::GameObject* branch = engine::GameObject::Create("Branch");
        branch->transform().SetParent(&all->transform(), false);
        engine::GameObject* o = engine::GameObject::Create("Mission point");
        o->transform().SetParent(&branch->transform(), false);
        const engine::Vec3 at = Car().transform().Position(), back = -Car().transform().Forward();
        o->transform().SetPosition(at);
        RacePoint* point = o->AddComponent<RacePoint>();
        point->RacePointMode = mode;
        point->RaceId = 7101;
        point->Reward = 500;
        point->TargetValue = target;
        engine::GameObject* row = engine::GameObject::Create("Checkpoints");
        for (int i = 0; i < checkpoints; ++i) {
            engine::GameObject* c = engine::GameObject::Create("Checkpoint");
            c->SetTag("CheckPoint");
            c->transform().SetParent(&row->transform(), false);
            c->transform().SetPosition(at + engine::Vec3(0.0f, 60.0f, 0.0f) - back * (200.0f * static_cast<float>(i + 1)));
            auto* box = c->AddComponent<engine::BoxCollider>();
            box->SetSize(engine::Vec3(8.0f));
            box->SetIsTrigger(true);
            point->CheckPoints.emplace_back(c);
        }
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Slot");
            slot->transform().SetPositionAndRotation(at + back * (8.0f * static_cast<float>(i)), Car().transform().Rotation());
            point->RacerSpawnPoint.emplace_back(slot);
        }
        game.Step();
        return *point;
    }
    // Prepared, started, and stepped to the first "GO!" frame. The player's car is never put back
    // on the route (onto a hung checkpoint, which would pass it).
    void StartRace(RacePoint& point) {
        point.PrepareToRace();
        game.Step();
        Ui().RaceReadyButton();
        while (point.CountDown > 0.5f) game.Step();
        point.LastCheckpointContactTimer = -1;
    }
    // The player's speed held at that (km/h): the car assistant stops reading it from the car.
    void HoldSpeed(float kmh) {
        CarAssistant::instance->SetEnabled(false);
        CarAssistant::instance->Speed = kmh;
    }
};
