// The companion car on the real main scene: each mode's target, looks and label, the escort's
// lane cycle and its respawn, the escape from junction to junction, and the cop chase's offender
// taking damage up to 100 with the helicopter joining.
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "game/garage/GarageController.h"
#include "game/localization/LocalizeManager.h"
#include "game/missions/AiPlayerControl.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"
#include "RivalsScene.h"

#include <algorithm>

namespace {

using Mode = RacePoint::Mode;

class Companion : public RivalsScene {
protected:
    AiPlayerControl& Ai() { return *AiPlayerControl::instance; }
    engine::Vec3 FollowPoint() { return Ai().EscortFollow->transform().LocalPosition(); }
    engine::Vec3 RespawnSpot() { return Ai().EscortFollowParent->transform().GetChild(1)->Position(); }
    static std::string Word(const char* id) { return Vantrel::LocalizeManager::Instance().Convert(id); }
};

} // namespace

TEST_F(Companion, ItWaitsHiddenUntilAModeStarts) {
    EXPECT_FALSE(Ai().gameObject().ActiveSelf());
    EXPECT_FALSE(Ai().FriendProfile->ActiveSelf());
    EXPECT_FALSE(Ai().OffenderProfile->ActiveSelf());
}

TEST_F(Companion, EachModeHasItsTargetLooksAndLabel) {
    struct Case {
        void (AiPlayerControl::*start)();
        bool friendly, escort;
        float speed; // the escape's agent speed
    } cases[] = {
        {&AiPlayerControl::FriendlyEscortStart, true, true, 0},
        {&AiPlayerControl::GuiltyEscortStart, false, true, 0},
        {&AiPlayerControl::FriendlyEscapeStart, true, false, 28},
        {&AiPlayerControl::GuiltyEscapeStart, false, false, 32},
    };
    for (const Case& c : cases) {
        const float side = FollowPoint().x;
        (Ai().*c.start)();
        game.Step();
        EXPECT_TRUE(Ai().gameObject().ActiveSelf());
        EXPECT_EQ(Ai().FriendCar->ActiveSelf(), c.friendly);
        EXPECT_EQ(Ai().FriendProfile->ActiveSelf(), c.friendly);
        EXPECT_EQ(Ai().OffenderCar->ActiveSelf(), !c.friendly);
        EXPECT_EQ(Ai().OffenderProfile->ActiveSelf(), !c.friendly);
        if (c.escort) {
            EXPECT_EQ(Ai().Target.get(), Ai().EscortFollow.get());
            EXPECT_EQ(FollowPoint(), engine::Vec3(side > 0 ? -4 : 4, 0, 44)) << "the other side of the road";
            EXPECT_LT(glm::distance(Ai().transform().Position(), RespawnSpot()), 12.0f);
            EXPECT_EQ(Ai().DistanceText->text, c.friendly ? "Lisa" : Word("TARGET"));
        } else {
            const auto& list = Ai().RoadConnectorList;
            EXPECT_NE(std::find(list.begin(), list.end(), Ai().Target), list.end()) << "a junction of the list";
            EXPECT_EQ(Ai().AiPlayer->speed, c.speed);
            EXPECT_EQ(Ai().DistanceText->text, Ai().isCatching ? "" : engine::FormatNearest(Ai().DistanceToPlayer) + " m");
        }
    }
}

TEST_F(Companion, TheEscortSwapsSidesEveryFourteenSecondsAndClosesInWhenThePlayerDrives) {
    HoldSpeed(100);
    Ai().FriendlyEscortStart();
    Ai().EscortGasTimer = 0;
    const float side = FollowPoint().x;
    game.StepSeconds(9.9f);
    EXPECT_EQ(FollowPoint(), engine::Vec3(side, 0, 44));
    game.StepSeconds(0.2f);
    EXPECT_EQ(FollowPoint(), engine::Vec3(side > 0 ? 6 : -6, 0, 32)) << "closer, on its side";
    game.StepSeconds(4);
    EXPECT_EQ(FollowPoint(), engine::Vec3(-4 * side / std::abs(side), 0, 44)) << "over to the other side";

    // A player standing still keeps it 44 ahead all the cycle long.
    HoldSpeed(0);
    Ai().EscortGasTimer = 0;
    game.StepSeconds(13.5f);
    EXPECT_EQ(std::abs(FollowPoint().z), 44);
}

TEST_F(Companion, AnEscortLostFarBehindReappearsAtTheRespawnSpot) {
    Ai().GuiltyEscortStart();
    game.Step();
    engine::Transform& far = *Ai().RoadConnectorList.front()->transform().Parent()->GetChild(0);
    ASSERT_GT(glm::distance(far.Position(), RespawnSpot()), 300.0f);
    ASSERT_TRUE(Ai().AiPlayer->Warp(far.Position()));
    game.Step();
    EXPECT_LT(glm::distance(Ai().transform().Position(), RespawnSpot()), 12.0f);
}

// From a junction of several roads it sets off down one of them to the junction at its far end,
// never straight back to where it came from, and logs which way it took the road.
TEST_F(Companion, TheEscapeRunsFromJunctionToAJunctionAcrossOneOfItsRoads) {
    Ai().FriendlyEscapeStart();
    game.Step();
    // The junctions at the far ends of a junction's roads; empty when one of them ends nowhere.
    auto neighboursOf = [](const WaypointConnector& junction) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* end : junction.ConnectPoint) {
            const auto* point = end->gameObject().GetComponent<WaypointConnectPoint>();
            engine::Transform* road = end->Parent();
            engine::Transform* far = road->GetChild(point->FirstWaypoint ? road->ChildCount() - 1 : 0);
            const auto* farPoint = far->gameObject().GetComponent<WaypointConnectPoint>();
            if (!farPoint || !farPoint->WaysConnector) return std::vector<engine::GameObject*>{};
            out.push_back(&farPoint->WaysConnector->gameObject());
        }
        return out;
    };
    const WaypointConnector* junction = nullptr;
    std::vector<engine::GameObject*> neighbours;
    for (const auto& j : Ai().RoadConnectorList)
        if (auto* c = j->GetComponent<WaypointConnector>(); c && c->ConnectPoint.size() >= 3 && !neighboursOf(*c).empty()) {
            junction = c;
            neighbours = neighboursOf(*c);
        }
    ASSERT_TRUE(junction);
    for (int i = 0; i < 8; ++i) {
        engine::ScopedLogCapture log;
        Ai().Target = &junction->gameObject();
        Ai().LastTarget = neighbours.front();
        ASSERT_TRUE(Ai().AiPlayer->Warp(junction->transform().Position()));
        for (int frame = 0; frame < 30 && Ai().Target.get() == &junction->gameObject(); ++frame) game.Step();
        engine::GameObject* next = Ai().Target.get();
        EXPECT_NE(std::find(neighbours.begin(), neighbours.end(), next), neighbours.end());
        EXPECT_NE(next, neighbours.front()) << "not back where it came from";
        EXPECT_EQ(Ai().LastTarget.get(), &junction->gameObject());
        EXPECT_TRUE(log.Contains("BULDU   :   " + next->Name()));
    }
    // A junction of one road: off to a random junction of the list.
    engine::GameObject* lone = engine::GameObject::Create("Lone junction");
    lone->AddComponent<WaypointConnector>()->ConnectPoint = {junction->ConnectPoint[0]};
    lone->transform().SetPosition(Ai().transform().Position());
    engine::ScopedLogCapture log;
    Ai().Target = lone;
    game.Step();
    const auto& list = Ai().RoadConnectorList;
    EXPECT_NE(std::find(list.begin(), list.end(), Ai().Target), list.end());
    EXPECT_TRUE(log.Contains("RANDOMIZE OLDU   :   " + Ai().Target->Name()));
}

TEST_F(Companion, InACopChaseKeepingCloseDamagesTheOffenderToAHundredAndTheHelicopterJoins) {
    RacePoint& point = MakePoint(Mode::CopChase, 110, 0);
    point.PrepareToRace();
    game.Step();
    EXPECT_TRUE(GarageController::instance->isPoliceModeOn);
    EXPECT_EQ(Ai().AiPlayerMode, AiPlayerControl::AiMode::GuiltyEscort);
    Ui().RaceReadyButton();
    game.StepSeconds(3.5f);
    EXPECT_EQ(Ai().AiPlayerMode, AiPlayerControl::AiMode::GuiltyEscape) << "it flees at GO";
    EXPECT_EQ(Ai().AiPlayer->speed, 32);

    // The player's car kept 12 m behind the fleeing offender.
    auto chase = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Car().transform().SetPosition(Ai().transform().Position() - Ai().transform().Forward() * 12.0f + engine::Vec3(0, 1, 0));
            game.Step();
        }
    };
    chase(11); // the chase's rules run from half a second after GO
    EXPECT_NEAR(point.CatchScore, 42, 0.5f);
    EXPECT_TRUE(Control().Helicopter->ActiveSelf()) << "past 40";
    EXPECT_NEAR(Ai().AiPlayer->speed, 32 - point.CatchScore / 10, 1e-4f) << "damage slows it";
    chase(15.5f);
    EXPECT_EQ(point.CatchScore, 100);
    EXPECT_TRUE(point.FinishRace);
    EXPECT_EQ(Ui().MissionStatusText->text, Word("MISSION COMPLETE"));
    EXPECT_FALSE(Ai().gameObject().ActiveSelf());
    EXPECT_FALSE(Ai().OffenderProfile->ActiveSelf());
    EXPECT_FALSE(Control().Helicopter->ActiveSelf());
}

TEST_F(Companion, ACopChaseWhoseClockRunsOutBeforeTheCatchIsAFailure) {
    RacePoint& point = MakePoint(Mode::CopChase, 120, 0);
    point.PrepareToRace();
    game.Step();
    Ui().RaceReadyButton();
    game.StepSeconds(4.5f);
    ASSERT_FALSE(point.FinishRace);
    point.LeftTime = 0.5f; // the chase nearly over, the damage far from full
    game.StepSeconds(1);
    ASSERT_TRUE(point.FinishRace);
    EXPECT_LT(point.CatchScore, 100);
    EXPECT_EQ(Ui().MissionStatusText->text, Word("MISSION FAILED"));
}

// The offender sets off for its place ahead while the player's car is held for the countdown;
// starting behind the car, it must go round it, not through it.
TEST_F(Companion, TheOffendersStartInACopChaseCountdownLeavesTheHeldCarWhereItIs) {
    RacePoint& point = MakePoint(Mode::CopChase, 110, 0);
    point.PrepareToRace();
    game.Step();
    Ui().RaceReadyButton();
    game.StepSeconds(1.0f);
    ASSERT_TRUE(point.BrakeForStart);
    const engine::Vec3 held = Car().transform().Position();
    ASSERT_TRUE(Ai().AiPlayer->Warp(held - Car().transform().Forward() * 15.0f));
    while (point.CountDown > 0.5f) {
        game.Step();
        ASSERT_LT(glm::distance(Car().transform().Position(), held), 0.08f) << "at " << point.CountDown;
    }
}
