// The cop chase as the autopilot plays it: where on the offender's way a car gets first, and on
// the real main scene, the car cutting the offender off and holding it until its damage is full.
#include "engine/ui/Label.h"
#include "game/localization/LocalizeManager.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/Autopilot.h"
#include "game/missions/OffenderChase.h"
#include "game/scene/CityScene.h"
#include "game/world/CityLoader.h"
#include "RivalsScene.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;

TEST(OffenderChaseCutOff, AtThePlaceOnTheWayTheCarReachesFirstShortOfTheJunction) {
    const std::vector<Vec3> way{{0, 0, 0}, {200, 0, 0}, {400, 0, 0}}; // driven at 30 m/s
    struct Case {
        const char* what;
        Vec3 car;
        float pace; // m/s
        bool found;
    };
    for (Case c : {Case{"beside the way ahead of it", {250, 0, 20}, 20, true},
                   Case{"behind it", {-100, 0, 0}, 20, false},
                   Case{"too slow to get anywhere first", {250, 0, 20}, 3, false},
                   Case{"first only inside the last 35 m", {398, 0, 2}, 4, false}}) {
        SCOPED_TRACE(c.what);
        Vec3 at(0.0f);
        ASSERT_EQ(OffenderChase::CutOff(way, 30, c.car, c.pace, 35, at), c.found);
        if (!c.found) continue;
        EXPECT_FLOAT_EQ(at.z, 0) << "on the way";
        EXPECT_LE(at.x, 365) << "short of the junction";
        const float car = glm::length(glm::vec2(at.x - c.car.x, at.z - c.car.z)) / c.pace, offender = at.x / 30;
        EXPECT_LT(car, offender) << "the car is there first";
    }
}

namespace {

class Chase : public RivalsScene {};

} // namespace

// The offender fleeing down a straight street finds the police car standing in its way 45 m on:
// the autopilot keeps the car there, the offender stops in front of it, and the damage fills.
// (Put where its path first runs, farther on, the car may miss it: the path is refined as the
// offender comes nearer and may then pass metres aside.)
TEST_F(Chase, TheAutopilotHoldsTheOffenderItCutOffUntilItsDamageIsFull) {
    CityData city;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), city, error)) << error;
    RacePoint& point = MakePoint(RacePoint::Mode::CopChase, 120, 0);
    StartRace(point);
    while (point.CountDown > -0.5f) game.Step();
    AiPlayerControl& offender = *AiPlayerControl::instance;
    // The place 45 m on its way once it is driving down a way that runs straight for 80 m (within
    // half a metre).
    auto straightAhead = [](const std::vector<Vec3>& way, const Vec3& heading, Vec3& at, Vec3& toward) {
        std::vector<Vec3> run{way[0]};
        float along = 0;
        for (std::size_t i = 0; i + 1 < way.size() && along < 80; ++i) {
            const float leg = glm::distance(way[i], way[i + 1]);
            run.push_back(along + leg <= 80 ? way[i + 1] : way[i] + (way[i + 1] - way[i]) * ((80 - along) / leg));
            along += leg;
        }
        if (along < 80) return false;
        const Vec3 end = run.back(), ahead = glm::normalize(end - run[0]);
        if (glm::dot(ahead, heading) < std::cos(glm::radians(3.0f))) return false;
        for (const Vec3& p : run)
            if (glm::length(p - run[0] - ahead * glm::dot(p - run[0], ahead)) > 0.5f) return false;
        at = run[0] + ahead * 45.0f;
        toward = end;
        return true;
    };
    Vec3 at(0.0f), toward(0.0f);
    bool found = false;
    for (int i = 0; i < 20 * 60 && !found; ++i) {
        game.Step();
        std::vector<Vec3> way{engine::WorldOrigin::ToCity(offender.transform().Position())};
        for (const Vec3& corner : offender.AiPlayer->PathCorners()) way.push_back(engine::WorldOrigin::ToCity(corner));
        const Vec3 velocity = offender.AiPlayer->Velocity();
        if (glm::length(velocity) > 5) found = straightAhead(way, glm::normalize(velocity), at, toward);
    }
    ASSERT_TRUE(found) << "it comes to a straight street";
    engine::VehicleController& car = *CarAssistant::instance->VehicleControl;
    Autopilot::Travel(car, at, toward);
    Autopilot autopilot(city);
    for (int i = 0; i < 40 * 60 && !point.FinishRace; ++i) {
        game.Step();
        autopilot.PlayMission(point, car);
    }
    ASSERT_TRUE(point.FinishRace);
    EXPECT_EQ(point.CatchScore, 100);
    EXPECT_EQ(Ui().MissionStatusText->text, Vantrel::LocalizeManager::Instance().Convert("MISSION COMPLETE"));
}
