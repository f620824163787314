// The mission points the city ships (assets/city/missions.json) as the main scene loads them: the
// modes on offer, their ids, checkpoints on the lanes and reachable, start slots; one point
// taking a stopped car into its mission, and the autopilot's runs at the speed traps.
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/Autopilot.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RoadRoute.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"
#include "game/world/RoadSurface.h"
#include "game/world/TrafficControl.h"
#include "support/MainSceneTest.h"

#include <glm/geometric.hpp>

#include <map>
#include <memory>
#include <set>

namespace {

using Mode = RacePoint::Mode;

glm::vec2 Flat(const engine::Vec3& p) { return {p.x, p.z}; }
// Where an object stands in the city (the city data, the maps and the navigation mesh), wherever
// the re-centred scene has it.
engine::Vec3 InCity(const engine::Transform& t) { return engine::WorldOrigin::ToCity(t.Position()); }

class ShippedMissions : public MainSceneTest {
protected:
    std::vector<RacePoint*> Points() {
        return Control().RacePointParent ? Control().RacePointParent->GetComponentsInChildren<RacePoint>(true) : std::vector<RacePoint*>{};
    }
    RacePoint* First(Mode mode) {
        for (RacePoint* p : Points())
            if (p->RacePointMode == mode) return p;
        return nullptr;
    }
    static bool HasRoute(Mode mode) {
        return mode != Mode::PassNear && mode != Mode::Radar && mode != Mode::Speed && mode != Mode::DriftFree && mode != Mode::CopChase;
    }
    static const CityData& City() {
        static const CityData city = [] {
            CityData c;
            std::string error;
            EXPECT_TRUE(LoadCity(CityFile().string(), c, error)) << error;
            return c;
        }();
        return city;
    }
};

TEST_F(ShippedMissions, EveryModeIsOfferedAndTheCommonOnesTwiceUnderUniqueIds) {
    const std::vector<RacePoint*> points = Points();
    ASSERT_GE(points.size(), 25u);
    std::map<Mode, int> modes;
    std::set<int> ids;
    for (RacePoint* p : points) {
        SCOPED_TRACE(p->RaceId);
        ++modes[p->RacePointMode];
        EXPECT_TRUE(ids.insert(p->RaceId).second) << "a second point with this id";
        EXPECT_GT(p->Reward, 0);
        EXPECT_EQ(p->RaceModeSprite, std::string("UI/Modes/Mode") + RacePoint::ModeName(p->RacePointMode));
        EXPECT_TRUE(p->FinishRace) << "started up";
        EXPECT_TRUE(p->gameObject().CompareTag("RacePoint"));
        auto* volume = p->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(volume && volume->IsTrigger());
        EXPECT_GE(volume->Size().x, 6.0f) << "room for a car across";
        ASSERT_TRUE(p->MiniMapIcon && p->BigMapIcon && p->MapIconIsNew);
        EXPECT_LT(glm::distance(engine::Vec2(p->MiniMapIcon->transform().LocalPosition()), Flat(InCity(p->transform()))), 0.01f);
        EXPECT_EQ(p->MapIconIsNew->ActiveSelf(), p->RacePointMode != Mode::Radar) << "a fresh profile won nothing";
    }
    for (int m = 0; m < RacePoint::kModeCount; ++m) EXPECT_GE(modes[static_cast<Mode>(m)], 1) << RacePoint::ModeName(static_cast<Mode>(m));
    for (Mode m : {Mode::Sprint, Mode::Circuit, Mode::Drift, Mode::TimeLeft, Mode::PassNear, Mode::Radar})
        EXPECT_GE(modes[m], 2) << RacePoint::ModeName(m);
    EXPECT_EQ(Ui().MiniMapRacePoints.size(), points.size()) << "the minimap hides and shows every point's icon";
}

TEST_F(ShippedMissions, CheckpointsLieAcrossTheLanesAndStartSlotsFitTheMode) {
    const RoadSurface surface(City());
    for (RacePoint* p : Points()) {
        SCOPED_TRACE(std::to_string(p->RaceId) + " " + RacePoint::ModeName(p->RacePointMode));
        const std::size_t slots = p->RacerSpawnPoint.size();
        switch (p->RacePointMode) {
        case Mode::Sprint:
        case Mode::Circuit:
            EXPECT_GE(slots, 2u) << "the racers' and the player's";
            break;
        case Mode::Limousine:
        case Mode::MotorcycleTransport:
        case Mode::Helicopter:
            EXPECT_GE(slots, 4u) << "the player starts on slot 3";
            break;
        default:
            EXPECT_EQ(slots, 0u);
        }
        for (const auto& slot : p->RacerSpawnPoint) EXPECT_TRUE(slot && surface.Contains(Flat(InCity(slot->transform()))));
        if (!HasRoute(p->RacePointMode)) {
            EXPECT_TRUE(p->CheckPoints.empty());
            continue;
        }
        ASSERT_GE(p->CheckPoints.size(), 3u);
        engine::Transform* row = p->CheckPoints[0]->transform().Parent();
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->gameObject().ActiveSelf()) << "hidden until the mission is prepared";
        EXPECT_EQ(row->Parent(), p->transform().Parent()) << "in the point's own branch, which stays when the others hide";
        for (std::size_t i = 0; i < p->CheckPoints.size(); ++i) {
            engine::GameObject& c = *p->CheckPoints[i];
            EXPECT_EQ(c.transform().Parent(), row);
            EXPECT_TRUE(c.CompareTag("CheckPoint"));
            auto* box = c.GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(box && box->IsTrigger());
            EXPECT_GE(box->Size().x, 6.0f);
            const engine::Vec3 at = InCity(c.transform()), across = c.transform().Right();
            for (float side : {-1.0f, 0.0f, 1.0f}) // a car's width on the asphalt
                EXPECT_TRUE(surface.Contains(Flat(at + across * side))) << "checkpoint " << i;
            if (i + 1 < p->CheckPoints.size()) {
                EXPECT_GT(glm::dot(c.transform().Forward(), InCity(p->CheckPoints[i + 1]->transform()) - at), 0.0f)
                    << "checkpoint " << i << " faces the way on";
            }
        }
        if (p->RacePointMode == Mode::Circuit) {
            EXPECT_LT(glm::distance(p->CheckPoints.back()->transform().Position(), p->CheckPoints[0]->transform().Position()), 250.0f)
                << "the lap closes on the start";
        }
    }
}

TEST_F(ShippedMissions, EveryCheckpointCanBeReachedFromItsPoint) {
    std::string error;
    const std::unique_ptr<engine::NavMesh> mesh = LoadCityNavMesh(CityFile().string(), City(), error);
    ASSERT_TRUE(mesh) << error;
    std::vector<engine::Vec3> corners;
    for (RacePoint* p : Points())
        for (std::size_t i = 0; i < p->CheckPoints.size(); ++i) {
            const engine::Vec3 to = InCity(p->CheckPoints[i]->transform());
            EXPECT_EQ(mesh->CalculatePath(InCity(p->transform()), to, corners), engine::NavPathStatus::Complete)
                << p->RaceId << " checkpoint " << i;
            if (!corners.empty()) {
                EXPECT_LT(glm::length(Flat(corners.back() - to)), 4.0f) << p->RaceId << " checkpoint " << i;
            }
        }
}

// A car that misses the last checkpoint for 12 s is put back at the one before it, standing: a
// longer last stretch than a car drives from a standstill in that time puts it back for ever.
TEST_F(ShippedMissions, TheLastStretchIsShortWhereACarIsPutBackBeforeIt) {
    for (RacePoint* p : Points()) {
        const std::size_t n = p->CheckPoints.size();
        if (!p->RespawnsOnRoute() || n < 2) continue;
        const std::vector<engine::Vec3> road =
            roadroute::Between(City(), InCity(p->CheckPoints[n - 2]->transform()), InCity(p->CheckPoints[n - 1]->transform()));
        EXPECT_LT(roadroute::Length(road), 165.0f) << p->RaceId << " " << RacePoint::ModeName(p->RacePointMode);
    }
}

TEST_F(ShippedMissions, AShippedPointTakesAStoppedCarIntoItsMission) {
    RacePoint* point = First(Mode::TimeLeft);
    ASSERT_TRUE(point);
    Control().SpawnPlayer(point->transform());
    game.StepSeconds(3.0f);
    ASSERT_TRUE(point->RaceAccept) << "standing in the volume accepts";
    EXPECT_EQ(Control().CurrentRacePoint.get(), point);
    EXPECT_TRUE(point->CheckPoints[0]->transform().Parent()->gameObject().ActiveSelf()) << "the route shows";
    EXPECT_EQ(point->CurrentCheckPoint, 1) << "the car waits on the start line";

    ASSERT_TRUE(game.Press("RaceReadyButton"));
    game.StepSeconds(4.1f);
    ASSERT_TRUE(point->StartCountDown);
    EXPECT_LE(point->CountDown, -0.5f);
    EXPECT_FALSE(Control().RacePointParent->ActiveSelf()) << "the other points are put away";
    const float time = point->LeftTime;
    EXPECT_GT(time, 0.0f);

    // Through the next gate, as the physics sees it: the clock gains the gate's time.
    Control().SpawnPlayer(point->CheckPoints[1]->transform());
    game.StepSeconds(0.2f);
    EXPECT_EQ(point->CurrentCheckPoint, 2);
    EXPECT_GT(point->LeftTime, time);
}

TEST_F(ShippedMissions, TheAutopilotComesThroughEverySpeedTrapInTheTierThatPaysTheWholeReward) {
    // The traffic put away: what is measured is the run-up and the road past the trap (one ends
    // in a dead end a few car lengths on, which is no reason to brake before the trap).
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    Autopilot autopilot(City());
    int traps = 0;
    for (RacePoint* p : Points()) {
        if (p->RacePointMode != Mode::Radar) continue;
        SCOPED_TRACE(p->RaceId);
        ++traps;
        ASSERT_TRUE(autopilot.RunAtSpeedTrap(*p, Vehicle()));
        for (float t = 0; t < 30 && !p->RadarUsed; t += SceneHarness::kStep) {
            game.Step();
            autopilot.Drive(Vehicle());
        }
        ASSERT_TRUE(p->RadarUsed) << "through the trap";
        EXPECT_GT(p->TempSpeedForRadar, 120.0f);
        EXPECT_LE(p->TempSpeedForRadar, 160.0f);
    }
    EXPECT_GE(traps, 2);
}

// The maps in a language of the parameter's: "ar" lays the screens out right to left, but a map
// keeps north up and east right, with the pins where the picture shows their points.
class MissionMapPins : public ::testing::TestWithParam<const char*> {
protected:
    TestProfile profile;
    SceneHarness game;
};

TEST_P(MissionMapPins, SitOnTheirPointsOnTheMinimapAndTheBigMap) {
    engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
    game.Load(1);
    GameUiController::instance->PhoneMessagesBack();
    GameUiController::instance->PhoneCloseButton();
    ASSERT_TRUE(game.Press("MapOpenButton"));
    game.Step();
    // Where an icon stands on a map picture, from the picture's centre: the city point (x, z) at
    // one unit a metre, whatever the picture's turn (the minimap's follows the car).
    auto onMap = [this](const char* map, const engine::GameObject& icon) {
        const engine::Vec3 p = game.Find(map)->transform().InverseTransformPoint(icon.transform().Position());
        return engine::Vec2(p.x, p.y);
    };
    const auto points = GameControl::instance->RacePointParent->GetComponentsInChildren<RacePoint>(true);
    ASSERT_FALSE(points.empty());
    for (RacePoint* p : points) {
        SCOPED_TRACE(p->RaceId);
        const engine::Vec2 at = Flat(InCity(p->transform()));
        EXPECT_LT(glm::distance(onMap("MigMapContent", *p->BigMapIcon), at), 1.0f);
        EXPECT_LT(glm::distance(onMap("MiniMapPositionObject", *p->MiniMapIcon), at), 1.0f);
    }
    EXPECT_LT(glm::distance(onMap("MigMapContent", *game.Find("BigMapPlayerIcon")), Flat(InCity(GameControl::instance->transform()))), 1.0f)
        << "the player's arrow too";
}

INSTANTIATE_TEST_SUITE_P(Languages, MissionMapPins, ::testing::Values("en", "ar"));

} // namespace
