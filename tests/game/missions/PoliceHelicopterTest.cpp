// The police helicopter on the real main scene: which station it keeps, the climb while touching
// something, the pursuit marker and pressure, and leaving after an escape.
#include "engine/core/Random.h"
#include "game/garage/GarageController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/HelicopterControl.h"
#include "game/world/PoliceCarControl.h"
#include "support/MainSceneTest.h"

#include <set>

namespace {

// Steps the real game loop and reads back which station the helicopter chose, where its frame of
// stations stands and what it does to a running pursuit. SetUp switches the helicopter on and
// caches its control, which the tests rely on, and stops a test early if the station list is not
// six long. The tests write the inputs straight into the shared singletons (car speed, timers,
// pursuit flags), step one or more frames, and compare what the control made of them.
class PoliceHelicopter : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ASSERT_TRUE(Control().Helicopter);
        Control().Helicopter->SetActive(true);
        heli = Control().Helicopter->GetComponent<HelicopterControl>();
        ASSERT_TRUE(heli);
        ASSERT_EQ(heli->PositionOffsetList.size(), 6u);
    }
    // Finds the station by comparing NewPosition with the list entries in order; -1 means it
    // equals none of them, so a -1 in a collected set fails the comparison too.
    int StationIndex() const {
        for (size_t i = 0; i < heli->PositionOffsetList.size(); ++i)
            if (heli->PositionOffsetList[i] == heli->NewPosition) return int(i);
        return -1;
    }
    engine::Vec3 Camera() { return Ui().GameCamera->transform().Position(); }

    HelicopterControl* heli = nullptr;
};

} // namespace

TEST_F(PoliceHelicopter, ItDrawsAmongAllButTheLastStationAndHoldsStationFourWhileThePlayerIsSlow) {
    struct Case {
        float kmh;
        std::set<int> seen;
    };
    // 200 draws give each of the five stations ample chances to turn up. Comparing whole sets
    // proves both that 0 to 4 occur and that index 5 does not.
    for (Case c : {Case{100, {0, 1, 2, 3, 4}}, Case{59.9f, {4}}}) {
        SCOPED_TRACE(c.kmh);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // Speed and timer are written again before each step, so whatever the last frame did
            // to them cannot spoil the next draw.
            CarAssistant::instance->Speed = c.kmh;
            heli->PositionTimer = 100; // due for a new draw every frame
            game.Step();
            seen.insert(StationIndex());
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(PoliceHelicopter, TouchingSomethingLiftsItsStationsSixteenHigher) {
    engine::Collider& bridge = StandIn("Untagged", false);
    engine::Collider& checkpoint = StandIn("CheckPoint", true);
    struct Case {
        engine::Collider* touching;
        float climb;
    };
    for (Case c : {Case{&bridge, 16}, Case{&checkpoint, 0}, Case{nullptr, 0}}) {
        if (c.touching) heli->OnTriggerStay(*c.touching);
        game.Step();
        // The camera settles after the helicopter has read it: a few millimetres.
        EXPECT_NEAR(heli->PositionOffsetListParent->transform().Position().y - Camera().y, c.climb, 0.05f);
        // Leaving the bridge ends the first round's contact; otherwise its climb of 16 could carry
        // over into the checkpoint round, which expects 0.
        heli->OnTriggerExit(bridge);
    }
    // The frame turns with the camera's heading alone.
    engine::Vec3 e = heli->PositionOffsetListParent->transform().EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(e.y, Ui().GameCamera->transform().EulerAngles().y, 1e-2f);
}

// The police car stands still (its own rules off), so the pressure it reads is the helicopter's
// share alone.
TEST_F(PoliceHelicopter, DuringAPursuitItMarksThePlayerAndRaisesThePressureTwentyASecond) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    police.PoliceActivating(true);
    police.SetEnabled(false);
    engine::GameObject& marker = *Control().HelicopterTargetImage;
    struct Case {
        bool canEscape;
        float sinceContact;
        bool marks;
    };
    // The marking round gains 2 s x 20 = 40, from 100 to 140. The 7.5 round needs the contact
    // timer to stand still: running on, it would reach 9.5, past the 8.5 that marks.
    for (Case c : {Case{false, 8.5f, true}, Case{false, 7.5f, false}, Case{true, 20, false}}) {
        SCOPED_TRACE(c.sinceContact);
        police.CanEscape = c.canEscape;
        police.LastContactTimer = c.sinceContact;
        police.TargetHealth = 100;
        game.StepSeconds(2);
        EXPECT_EQ(marker.ActiveSelf(), c.marks);
        EXPECT_NEAR(police.TargetHealth, c.marks ? 140 : 100, 0.5f);
    }
    // The last round left the escape open, so both values go back to ones that mark before the
    // marker's size is read.
    police.LastContactTimer = 9;
    police.CanEscape = false;
    game.Step();
    const float distance = glm::distance(Camera(), Control().Helicopter->transform().Position());
    EXPECT_NEAR(heli->DistanceToPlayer, distance, 0.5f);
    // The marker grows with distance: 50 away gives a scale of 1.3, 100 away gives 1.8.
    EXPECT_NEAR(marker.transform().LocalScale().x, distance / 100 + 0.8f, 0.01f);

    // A finished pursuit marks no one.
    police.PoliceActivating(false);
    // A timer that marked a moment ago, so only the ended pursuit can explain the hidden marker.
    police.LastContactTimer = 9;
    game.Step();
    EXPECT_FALSE(marker.ActiveSelf());
}

TEST_F(PoliceHelicopter, AfterAnEscapeItHoldsStationFourForThreeSecondsAndGoes) {
    // At this speed the helicopter would otherwise draw among stations 0 to 4, so holding station
    // 4 comes from the departure.
    CarAssistant::instance->Speed = 100;
    heli->HelicopterDeactivate = true;
    game.StepSeconds(2.9f);
    EXPECT_EQ(StationIndex(), 4);
    EXPECT_TRUE(Control().Helicopter->ActiveSelf());
    game.StepSeconds(0.2f);
    EXPECT_FALSE(Control().Helicopter->ActiveSelf());
    EXPECT_FALSE(heli->HelicopterDeactivate);
    EXPECT_EQ(heli->DeactivateTimer, 0);
}

TEST_F(PoliceHelicopter, InACopChaseItFollowsTheOffender) {
    // The companion, hidden, stays where it is put.
    AiPlayerControl::instance->transform().SetPositionAndRotation({300, 2, -40}, engine::EulerToQuat({0, 70, 0}));
    GarageController::instance->isPoliceModeOn = true;
    // Long enough to fly over to the companion and settle within 1 of the station.
    game.StepSeconds(12);
    EXPECT_EQ(StationIndex(), 4);
    engine::Vec3 station = heli->PositionOffsetList[4]->transform().Position();
    EXPECT_LT(glm::distance(Control().Helicopter->transform().Position(), station), 1.0f);
    EXPECT_NEAR(heli->PositionOffsetListParent->transform().Position().x, 300, 1e-3f);
    GarageController::instance->isPoliceModeOn = false;
}
