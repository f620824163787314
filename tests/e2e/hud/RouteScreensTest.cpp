// A street race under way, drawn offscreen: the route glowing on the road ahead and on the
// minimap, the guidance arrow over the car, the next gate with its running chevrons. The picture lands in $CITYDRIVE_SCREENSHOTS (or the
// test temporary folder) for people to look at.
#include "CityScreens.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/ui/NavigationDebugger.h"
#include "game/world/TrafficControl.h"

#include <gtest/gtest.h>

namespace {

using namespace screens;

class RouteScreens : public CityScreens {
protected:
    RouteScreens() : CityScreens("route") {}
    void SetUp() override { Open(1.0f); }
};

} // namespace

TEST_P(RouteScreens, AStreetRaceWithItsRouteAndArrow) {
    GameControl& control = *GameControl::instance;
    engine::GameObject& car = control.gameObject();
    // The race starts 40 m before a right turn of the road to a spawn point some streets away, so the
    // route shows beside the car; its checkpoints are the turns after that.
    const engine::Vec3 start = car.transform().Position();
    const engine::NavMesh& mesh = *engine::NavMeshSystem::Current();
    std::vector<engine::Vec3> corners, path;
    for (const auto& spawn : control.PlayerSpawnPosList) {
        if (!corners.empty()) break;
        if (mesh.CalculatePath(engine::WorldOrigin::ToCity(start), engine::WorldOrigin::ToCity(spawn->transform().Position()), path) !=
            engine::NavPathStatus::Complete)
            continue;
        for (std::size_t i = 1, j = 2; j < path.size(); ++i, j = i + 1) {
            const engine::Vec3 leg = path[i] - path[i - 1];
            while (j + 1 < path.size() && glm::distance(path[j], path[j - 1]) < 20.0f) ++j; // a junction's rounded corner
            const engine::Vec3 next = path[j] - path[j - 1];
            const bool rightTurn = glm::dot(glm::normalize(leg), glm::normalize(next)) < 0.3f && glm::cross(leg, next).y > 0.0f;
            if (glm::length(leg) < 60.0f || glm::length(next) < 40.0f || !rightTurn) continue;
            corners.push_back(path[i] - glm::normalize(leg) * 40.0f);
            for (std::size_t k = i; k < path.size(); ++k)
                if (glm::distance(path[k], corners.back()) > 20.0f) corners.push_back(path[k]); // not a junction's rounded corner
            break;
        }
    }
    ASSERT_FALSE(corners.empty());

    engine::GameObject* point = engine::GameObject::Create("Mission point");
    point->transform().SetPosition(start + engine::Vec3(0.0f, 0.0f, -400.0f));
    auto* race = point->AddComponent<RacePoint>();
    race->RacePointMode = RacePoint::Mode::Sprint;
    race->Reward = 800;
    race->TargetValue = 120;
    // The gates are copies of a shipped one, each turned toward the next.
    const engine::GameObject* gate = game.Find("Checkpoint 1");
    ASSERT_NE(gate, nullptr);
    engine::GameObject* row = engine::GameObject::Create("Checkpoints");
    for (std::size_t i = 0; i < corners.size(); ++i) {
        engine::GameObject* c = engine::Instantiate(*gate, &row->transform());
        c->transform().SetPosition(engine::WorldOrigin::FromCity(corners[i]));
        const engine::Vec3 ahead = i + 1 < corners.size() ? corners[i + 1] - corners[i] : corners[i] - corners[i - 1];
        c->transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(ahead.x, ahead.z)), 0.0f});
        c->GetComponent<engine::BoxCollider>()->SetEnabled(false); // the preparation enables the first, round the car
        race->CheckPoints.emplace_back(c);
    }
    game.Step();
    race->PrepareToRace();
    game.StepSeconds(0.5f);
    GameUiController::instance->RaceReadyButton();
    game.StepSeconds(4.2f); // the countdown
    // Seen from short of the start gate, the player drifting to the left of the lane and heading
    // a little off the road: the route runs on ahead on the right and round the corner.
    engine::GameObject* drifted = engine::GameObject::Create("Drifted");
    const engine::Vec3 along = glm::normalize(race->CheckPoints[1]->transform().Position() - race->CheckPoints[0]->transform().Position());
    drifted->transform().SetPosition(race->CheckPoints[0]->transform().Position() + engine::Vec3(-along.z, 0.0f, along.x) * 3.0f -
                                     along * 6.0f);
    drifted->transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(along.x, along.z)) - 22.0f, 0.0f});
    control.SpawnPlayer(drifted->transform());
    if (TrafficControl* traffic = TrafficControl::instance.get()) traffic->AllTrafficCarsParent->SetActive(false); // a clear view
    game.StepSeconds(1.2f);
    ASSERT_TRUE(race->StartCountDown && !race->FinishRace);
    ASSERT_TRUE(NavigationDebugger::instance->gameObject().ActiveSelf());
    EXPECT_TRUE(control.ArrowNavigator->ActiveInHierarchy());

    Picture shot = Shot("race");
    ExpectRich(shot);
}

INSTANTIATE_TEST_SUITE_P(Languages, RouteScreens, ::testing::Values("en"));
