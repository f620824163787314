// The rival racers on the real main scene: their start, their pace against the player's
// checkpoints and on the final stretch, their free driving after the race, and the push.
#include "engine/physics/Collision.h"
#include "game/missions/AiRacerColliderDetector.h"
#include "game/missions/AiRacerControl.h"
#include "game/world/TrafficControl.h"
#include "RivalsScene.h"

#include <algorithm>
#include <set>

namespace {

using Mode = RacePoint::Mode;

class RivalRacers : public RivalsScene {
protected:
    std::vector<AiRacerControl*> Racers() {
        std::vector<AiRacerControl*> out;
        for (const auto& r : Control().RacerAi) out.push_back(r.get());
        return out;
    }
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
};

} // namespace

TEST_F(RivalRacers, TheyTakeTheSlotsBeforeThePlayersAndStartAtGoForTheSecondCheckpoint) {
    ASSERT_EQ(Racers().size(), 3u);
    RacePoint& point = MakePoint(Mode::Sprint, 300);
    point.PrepareToRace();
    game.Step();
    for (int i = 0; i < 3; ++i) {
        AiRacerControl& racer = *Racers()[i];
        EXPECT_TRUE(racer.gameObject().ActiveSelf());
        EXPECT_TRUE(racer.AiPlayer->IsOnNavMesh());
        EXPECT_LT(Flat(racer.transform().Position(), point.RacerSpawnPoint[i]->transform().Position()), 1.0f);
        EXPECT_LT(Flat(racer.CarObject->transform().Position(), racer.transform().Position()), 0.5f) << "the body sits on it";
        EXPECT_FALSE(racer.AiRaceStart);
    }
    EXPECT_LT(Flat(Car().transform().Position(), point.RacerSpawnPoint[3]->transform().Position()), 1.0f);

    Ui().RaceReadyButton();
    game.StepSeconds(2.5f);
    EXPECT_FALSE(Racers()[0]->AiRaceStart) << "still counting down";
    while (point.CountDown > 0.5f) game.Step();
    game.Step();
    for (AiRacerControl* racer : Racers()) {
        EXPECT_TRUE(racer->AiRaceStart);
        EXPECT_EQ(racer->Target.get(), point.CheckPoints[1].get());
        EXPECT_EQ(racer->AiTotalPassedCheckpoint, 1);
    }
}

// Each leg holds the player's speed until the racer's pace settles: ahead of a player who has not
// passed the first checkpoint, level after it, then behind on the final stretch.
TEST_F(RivalRacers, TheirPaceFollowsThePlayersSpeedAndCheckpoints) {
    RacePoint& point = MakePoint(Mode::Sprint, 300);
    StartRace(point);
    AiRacerControl& racer = *Racers()[0];

    // Standing still, the player still sees them leave, at a pace that grows 8 a second to 26.
    HoldSpeed(0);
    game.StepSeconds(1);
    EXPECT_NEAR(racer.AiPlayer->speed, 8, 0.3f);
    game.StepSeconds(2.5f);
    EXPECT_NEAR(racer.AiPlayer->speed, 26, 8.0f / 60) << "one frame's growth past 26 at most";

    struct Leg {
        const char* what;
        float draw, kmh;
        float loseWin, divisor, speed;
    } legs[] = {
        {"a checkpoint ahead: slow, held at 26", 4, 120, 0, 9.6f, 26},
        {"level: faster than the player", 3, 120, 0, 2.4f, 50},
        {"final stretch, behind", 3, 200, 1, 5.4f, 200 / 5.4f},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.what);
        racer.RandomSpeedValue = leg.draw;
        HoldSpeed(leg.kmh);
        game.StepSeconds(14);
        EXPECT_EQ(racer.LoseWinFactor, leg.loseWin);
        EXPECT_NEAR(racer.SpeedValue, leg.divisor, leg.divisor * 0.01f);
        EXPECT_NEAR(racer.AiPlayer->speed, leg.speed, leg.speed * 0.01f);
        point.NextCheckpoint(); // the player passes the next one
        point.LastCheckpointContactTimer = -1;
    }
    // That was the last: the race is over and they drive on.
    EXPECT_TRUE(point.FinishRace);
    for (AiRacerControl* r : Racers()) {
        EXPECT_TRUE(r->FreeCityDrive);
        EXPECT_FALSE(r->AiRaceStart);
        EXPECT_TRUE(r->gameObject().ActiveSelf());
    }
}

TEST_F(RivalRacers, DrivingFreelyTheyHeadForWaypointsPastTheZonesFirstEight) {
    TrafficControl& traffic = *TrafficControl::instance;
    ASSERT_GT(traffic.ActiveWaypointList.size(), 12u) << "the zone around the car holds the street's waypoints";
    AiRacerControl& racer = *Racers()[0];
    racer.gameObject().SetActive(true);
    racer.FreeCityDrive = true;
    const std::vector<engine::Transform*> zone = traffic.ActiveWaypointList;
    auto drawn = [&](const std::vector<engine::Transform*>& list) {
        traffic.ActiveWaypointList = list;
        std::set<long> seen;
        for (int i = 0; i < 60; ++i) {
            racer.Target = nullptr;
            racer.DistanceToTarget = 0;
            game.Step();
            EXPECT_TRUE(racer.Target);
            auto it = std::find(list.begin(), list.end(), racer.Target ? &racer.Target->transform() : nullptr);
            seen.insert(it == list.end() ? -1 : it - list.begin());
        }
        return seen;
    };
    std::set<long> many = drawn(zone);
    EXPECT_GE(*many.begin(), 8);
    EXPECT_GT(many.size(), 2u);
    EXPECT_EQ(drawn({zone.begin(), zone.begin() + 3}), (std::set<long>{0, 1, 2})) << "a short list: any entry";
    auto fromCar = [&](engine::Transform* w) { return glm::distance(w->Position(), Car().transform().Position()); };
    auto nearer = [&](engine::Transform* a, engine::Transform* b) { return fromCar(a) < fromCar(b); };
    engine::Transform* spot = *std::min_element(zone.begin(), zone.end(), nearer);
    engine::Transform* far = *std::max_element(zone.begin(), zone.end(), nearer);
    ASSERT_LT(fromCar(spot), 10.0f);
    ASSERT_GT(fromCar(far), 30.0f);
    EXPECT_EQ(drawn({spot, far}), std::set<long>{1}) << "never the player's spot";
    EXPECT_EQ(drawn({}), std::set<long>{-1});
    EXPECT_EQ(racer.Target->transform().Parent(), &traffic.ConnectorParent->transform()) << "an empty one: a junction";
    traffic.ActiveWaypointList = zone;
}

TEST_F(RivalRacers, AFollowingBodyGivesWayWhileThePlayerPushesIt) {
    RacePoint& point = MakePoint(Mode::Circuit, 300);
    StartRace(point);
    AiRacerControl& racer = *Racers()[1];
    auto& detector = *racer.CarObject->GetComponent<AiRacerColliderDetector>();
    engine::Collision push;
    push.gameObject = &Car();
    detector.OnCollisionEnter(push);
    game.StepSeconds(1);
    EXPECT_EQ(racer.PlayerCrashed, 1.5f);
    detector.OnCollisionExit(push);
    game.StepSeconds(3);
    EXPECT_NEAR(racer.PlayerCrashed, 4 - 2.5f * std::exp(-3.0f), 0.1f);
}

// A street race the city ships, the player waiting at the start: at the pace they keep for a
// standing player the racers drive the whole route on the navigation mesh and then drive on.
TEST_F(RivalRacers, OnAShippedStreetRaceTheyRunTheWholeRouteAndDriveOn) {
    RacePoint* point = nullptr;
    for (RacePoint* p : Control().RacePointParent->GetComponentsInChildren<RacePoint>(true))
        if (p->RacePointMode == Mode::Sprint && !point) point = p;
    ASSERT_TRUE(point);
    point->PrepareToRace();
    game.Step();
    Ui().RaceReadyButton();
    while (point->CountDown > -0.5f) game.Step();
    point->LastCheckpointContactTimer = -1; // the player stays at the start
    HoldSpeed(0);
    auto finished = [&] {
        for (AiRacerControl* r : Racers())
            if (!r->RanOutOfRoute()) return false;
        return true;
    };
    for (int i = 0; i < 180 * 60 && !finished(); ++i) game.Step();
    for (AiRacerControl* r : Racers()) {
        EXPECT_TRUE(r->RanOutOfRoute()) << r->gameObject().Name() << " at checkpoint " << r->AiCurrentCheckpoint;
        EXPECT_EQ(r->AiTotalPassedCheckpoint, static_cast<int>(point->CheckPoints.size()) - 1);
        EXPECT_TRUE(r->FreeCityDrive);
    }
    EXPECT_FALSE(point->FinishRace) << "the player's race goes on";
}

// After a race the racers drive on through the city; sent back past the player's car standing
// behind them, they must find their way by it, not through it. The traffic goes: a traffic car
// put down near the parked car may bump it, whatever the racers do.
TEST_F(RivalRacers, DrivingFreelyTheyNeverShoveTheStoppedPlayer) {
    RacePoint& point = MakePoint(Mode::Sprint, 300);
    StartRace(point);
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    HoldSpeed(0);
    game.StepSeconds(1);
    const engine::Vec3 parked = Car().transform().Position(), back = -Car().transform().Forward();
    engine::GameObject* behind = engine::GameObject::Create("Behind the player");
    behind->transform().SetPosition(parked + back * 18.0f);
    for (size_t i = 0; i < Racers().size(); ++i) {
        AiRacerControl* r = Racers()[i];
        r->AiPlayer->Warp(parked - back * (12.0f + 8.0f * static_cast<float>(i)));
        r->FreeCityDrive = true;
        r->AiRaceStart = false;
        r->Target = behind;
        r->SetTarget(*behind);
        ASSERT_TRUE(r->AiPlayer->HasPath());
    }
    for (int i = 0; i < 6 * 60; ++i) {
        game.Step();
        ASSERT_LT(glm::distance(Car().transform().Position(), parked), 0.08f) << "after " << i << " frames";
    }
}

// A body left behind its agent, with the player's car in between, stops at the car and waits
// there rather than driving through it. The traffic goes, so that only the racer can move the car.
TEST_F(RivalRacers, AFollowingBodyStopsAtThePlayersCarInItsWay) {
    RacePoint& point = MakePoint(Mode::Circuit, 300);
    StartRace(point);
    TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
    HoldSpeed(0);
    game.StepSeconds(1);
    AiRacerControl& racer = *Racers()[2];
    const engine::Vec3 parked = Car().transform().Position(), ahead = Car().transform().Forward();
    racer.CarObject->transform().SetPosition(parked + ahead * 12.0f);
    racer.PlayerCrashed = racer.PlayerCrashedNew = 4; // the pace it follows at after a bump
    ASSERT_TRUE(racer.AiPlayer->Warp(parked - ahead * 10.0f));
    for (int i = 0; i < 3 * 60; ++i) {
        game.Step();
        ASSERT_LT(glm::distance(Car().transform().Position(), parked), 0.08f) << "after " << i << " frames";
    }
    EXPECT_GT(Flat(racer.CarObject->transform().Position(), parked), 3.0f) << "not inside the car";
}
