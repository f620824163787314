// The gameplay controller on the real main scene: near misses, contacts, the coin pop-up, the sea
// and the garage marker.
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "game/missions/RacePoint.h"
#include "game/world/TrafficControl.h"
#include "game/world/PoliceCarControl.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "support/MainSceneTest.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Feeds the gameplay controller trigger and contact events by hand and reads the outcome from the
// saved coins and XP, the controller's own counters and the labels on screen. SetUp silences the
// city's traffic, makes one combo trigger and one solid traffic car, and waits out the spawn
// before taking the saved balances as a baseline, so the tests compare differences instead of
// absolute sums. PassAt strings these events into a whole near miss, which the combo, nitro and
// pop-up tests build on. The sea, garage marker and pursuit tests place the car or press a key
// directly and then check where things ended up.
class Game : public MainSceneTest {
protected:
    void SetUp() override {
        // The scene has to be up first, because the singletons used below come from it.
        MainSceneTest::SetUp();
        // The rules are driven by stand-ins; the city's own traffic would crash into the car.
        TrafficControl::instance->AllTrafficCarsParent->SetActive(false);
        zone = &StandIn("ComboTrigger", true);
        trafficCar = &StandIn("TrafficCar", false);
        // Clear of the spawn's crash window.
        game.StepSeconds(1.1f);
        coins = Int("TOTAL COIN");
        xp = Float("XP");
    }
    // Enters the combo zone at that speed, stays that long, leaves.
    void PassAt(float kmh, float inside = 0.3f) {
        // The speed matters only at the moment of entry. It drops to 0 straight after, so the car
        // doesn't drive off while the seconds inside the zone pass, and the reward is settled on
        // leaving.
        SetSpeed(kmh);
        Enter(*zone);
        SetSpeed(0.0f);
        game.StepSeconds(inside);
        Leave(*zone);
    }
    std::string ComboText() { return Ui().ComboText->text; }

    engine::Collider* zone = nullptr;
    engine::Collider* trafficCar = nullptr;
    int coins = 0;
    float xp = 0;
};

} // namespace

TEST_F(Game, ANearMissPaysOnlyWhenEnteredFastAndClearOfACrash) {
    // Both limits are tried from each side: 61 km/h pays and exactly 60 does not, while a crash
    // still blocks the reward after 0.5 s but no longer after 1.1 s.
    struct Case {
        float kmh;
        float sinceCrash; // seconds; negative: no crash
        bool pays;
    } cases[] = {{61, -1, true}, {60, -1, false}, {30, -1, false}, {120, 0.5f, false}, {120, 1.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h, " + std::to_string(c.sinceCrash) + " s after a crash");
        // Without this wait a paying case could chain onto an earlier one and count 2, where the
        // check below expects 1.
        game.StepSeconds(2.5f); // any earlier window closed
        // Earlier cases have already paid, so the baseline is taken afresh for each one.
        coins = Int("TOTAL COIN");
        const int passed = Control().TotalPassedCar;
        if (c.sinceCrash >= 0) {
            // The crash comes before the pass, and the wait after it sets how old it is when the
            // car enters the zone.
            Touch(*trafficCar);
            game.StepSeconds(c.sinceCrash);
        }
        PassAt(c.kmh);
        EXPECT_EQ(Int("TOTAL COIN"), coins + (c.pays ? 100 : 0));
        EXPECT_EQ(Control().TotalPassedCar, passed + (c.pays ? 1 : 0));
        // A pass that doesn't pay doesn't open a chain either, so the count stays at 0.
        EXPECT_EQ(Control().ComboCount, c.pays ? 1 : 0);
    }
}

TEST_F(Game, ChainedNearMissesCountUpAndAFreshChainStartsAtOne) {
    PassAt(100);
    EXPECT_EQ(ComboText(), "1x");
    EXPECT_TRUE(Ui().ComboTextParent->ActiveSelf());
    EXPECT_EQ(Int("TOTAL COIN"), coins + 100);
    EXPECT_FLOAT_EQ(Float("XP"), xp + 100);
    EXPECT_EQ(Ui().TotalCoinTextInGame->text, engine::FormatGrouped(coins + 100));
    // Only the 0.3 s inside the zone separates this pass from the first, so it joins the same
    // chain. The reward stays flat: the second pass adds 100 again, making 200 in total, and is
    // not multiplied by the count.
    PassAt(100);
    EXPECT_EQ(ComboText(), "2x");
    EXPECT_EQ(Int("TOTAL COIN"), coins + 200);

    // The chain ends by time alone, with no further event, and that resets the count as well as
    // hiding the text.
    game.StepSeconds(2.1f);
    EXPECT_FALSE(Ui().ComboTextParent->ActiveSelf()) << "the window closed";
    EXPECT_EQ(Control().ComboCount, 0);
    PassAt(100);
    EXPECT_EQ(ComboText(), "1x");
}

TEST_F(Game, StayingInTheZonePastTheWindowPaysNothing) {
    // At 100 km/h the entry itself qualifies, so it is the 2.2 s spent inside that loses the
    // reward: the window has closed before the car leaves.
    PassAt(100, 2.2f);
    EXPECT_FALSE(Control().ComboActive);
    EXPECT_EQ(Int("TOTAL COIN"), coins);
    EXPECT_EQ(Control().TotalPassedCar, 0);
}

TEST_F(Game, ANearMissTopsUpNitroPastFullButResetsAFullTank) {
    // Below 100 a near miss adds 22 with no cap, so 99.5 becomes 121.5. From 100 upwards the tank
    // is set to 100 instead, which leaves 100 unchanged and cuts 130 back.
    for (auto [before, after] : std::vector<std::pair<float, float>>{{90, 112}, {0, 22}, {99.5f, 121.5f}, {100, 100}, {130, 100}}) {
        SCOPED_TRACE(before);
        Vehicle().nitro = before;
        Vehicle().boostInput = 0;
        SetSpeed(100);
        Enter(*zone);
        Leave(*zone);
        EXPECT_FLOAT_EQ(Vehicle().nitro, after);
    }
}

TEST_F(Game, TheCoinPopupShowsAGainOrALossAndShrinksAway) {
    PassAt(100, 0.0f);
    game.Step();
    engine::Label& gain = *Ui().PopupCoinText;
    EXPECT_EQ(gain.text, "+100");
    EXPECT_EQ(Ui().PopupLoseCoinText->text, "");
    EXPECT_TRUE(Ui().PopupCoinTextParent->ActiveSelf());
    // Size and opacity both derive from the time left. At 0.05 s the scale is 1.005 and the alpha
    // 0.5, so the alpha drops below 1 only in the last tenth of a second.
    const float t = Control().PopupGoldTimer;
    EXPECT_NEAR(gain.transform().Parent()->LocalScale().x, t / 10 + 1, 1e-5f);
    EXPECT_NEAR(Ui().PopupCoinAlpha->alpha, t * 10, 1e-4f);
    game.StepSeconds(1.1f);
    EXPECT_FALSE(Ui().PopupCoinTextParent->ActiveSelf());
    // The sum is cleared along with the pop-up, so this gain doesn't carry over into the next one.
    EXPECT_EQ(Control().PopupEarnedCoinCount, 0);

    engine::Collider& pedestrian = StandIn("Pedestrian", false);
    SetSpeed(30);
    Touch(pedestrian);
    game.Step();
    // Gains and losses have a label each, and showing one blanks the other.
    EXPECT_EQ(gain.text, "");
    EXPECT_EQ(Ui().PopupLoseCoinText->text, "-100");
}

TEST_F(Game, APedestrianIsHitAboveSixAndOnlyStoppedAtSix) {
    engine::Collider& pedestrian = StandIn("Pedestrian", false);
    auto* walker = pedestrian.gameObject().AddComponent<PedestrianControl>();
    SetSpeed(6.0f);
    // The case sits exactly on the limit, so the speed must read back as 6.0 with no rounding
    // before the contact means anything.
    ASSERT_EQ(Vehicle().Speed(), 6.0f);
    Touch(pedestrian);
    // At this speed the walker treats the car as an obstacle for as long as the contact lasts, and
    // it costs no coins.
    EXPECT_TRUE(walker->AnyObstacles);
    Untouch(pedestrian);
    EXPECT_FALSE(walker->AnyObstacles);
    EXPECT_FALSE(walker->isDeath);
    EXPECT_EQ(Int("TOTAL COIN"), coins);

    // A balance smaller than the 100 coin loss shows that nothing clamps it at zero: 50 - 100 =
    // -50.
    engine::PlayerPrefs::SetInt("TOTAL COIN", 50);
    SetSpeed(6.5f);
    Touch(pedestrian);
    EXPECT_TRUE(walker->isDeath);
    EXPECT_FALSE(walker->AnyObstacles);
    EXPECT_EQ(Int("TOTAL COIN"), -50) << "the loss has no floor";
    EXPECT_EQ(Ui().TotalCoinTextInGame->text, engine::FormatGrouped(-50));
    EXPECT_EQ(Control().PopupLoseCoinCount, -100);
}

TEST_F(Game, TheGarageMarkerShowsBeyond240MetresPointingAtTheGarage) {
    engine::Transform& garage = Control().GaragePoint->transform();
    engine::GameObject& marker = *Control().MiniMapGarageObj;
    // 240 m itself still counts as near. The 241 m case comes last, so the marker has to come back
    // on after being hidden.
    for (auto [metres, shown] : std::vector<std::pair<float, bool>>{{240.0f, false}, {100.0f, false}, {241.0f, true}}) {
        // A kinematic body isn't moved by gravity or contacts during the step, so the distance can
        // be checked to a millimetre.
        SCOPED_TRACE(metres);
        // Due east of the garage, standing, facing north: the garage is 90 degrees to the left.
        Car().GetComponent<engine::RigidBody>()->SetIsKinematic(true);
        Car().transform().SetPosition(garage.Position() + engine::Vec3(metres, 0.0f, 0.0f));
        Car().transform().SetEulerAngles(engine::Vec3(0.0f));
        game.Step();
        EXPECT_NEAR(Control().DistanceToGarage, metres, 1e-3f);
        EXPECT_EQ(marker.ActiveSelf(), shown);
        if (shown) {
            EXPECT_NEAR(marker.transform().LocalEulerAngles().z, 90.0f, 0.5f);
        }
    }
}

TEST_F(Game, TheSeaPutsTheCarBackOnTheRouteNearbyRoadsOrASidewalk) {
    engine::Collider& sea = StandIn("Sea", true);
    engine::GameObject* road = engine::GameObject::Create("Road waypoint");
    road->transform().SetPosition(engine::Vec3(120.0f, 0.0f, 40.0f));
    engine::GameObject* sidewalk = engine::GameObject::Create("Sidewalk");
    sidewalk->transform().SetPosition(engine::Vec3(-60.0f, 0.0f, 10.0f));
    ASSERT_TRUE(PedestrianSidewalkControl::instance);
    PedestrianSidewalkControl::instance->ActiveSidewalk = sidewalk;
    // A mission point with two checkpoints; a lost car goes to the first, facing the second.
    engine::GameObject* pointObject = engine::GameObject::Create("Mission point");
    auto* point = pointObject->AddComponent<RacePoint>();
    for (float z : {30.0f, 80.0f}) {
        engine::GameObject* checkpoint = engine::GameObject::Create("Checkpoint");
        checkpoint->transform().SetPosition(engine::Vec3(30.0f, 0.0f, z));
        point->CheckPoints.emplace_back(checkpoint);
    }

    // The car is set down 0.74 m above the chosen spot, so the road at (120, 0, 40) gives (120,
    // 0.74, 40). Only the sprint uses the checkpoints; the time-left race has the same two and
    // still goes to the road.
    struct Case {
        const char* what;
        std::optional<RacePoint::Mode> mission;
        bool waypoints;
        engine::Vec3 expected; // car position
    } cases[] = {
        {"a checkpoint race", RacePoint::Mode::Sprint, true, engine::Vec3(30.0f, 0.74f, 30.0f)},
        {"a time-left race", RacePoint::Mode::TimeLeft, true, engine::Vec3(120.0f, 0.74f, 40.0f)},
        {"free driving", std::nullopt, true, engine::Vec3(120.0f, 0.74f, 40.0f)},
        {"free driving, no traffic near", std::nullopt, false, engine::Vec3(-60.0f, 0.74f, 10.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or free driving would inherit the mission of the case before it.
        Control().CurrentRacePoint = nullptr;
        if (c.mission) {
            point->RacePointMode = *c.mission;
            Control().CurrentRacePoint = point;
        }
        // An empty list leaves only the sidewalk to fall back on.
        TrafficControl::instance->ActiveWaypointList =
            c.waypoints ? std::vector<engine::Transform*>{&road->transform()} : std::vector<engine::Transform*>{};
        // Two cases in a row expect the same road, so the car is first taken far away; otherwise
        // it would already be standing at the answer.
        Car().transform().SetPosition(engine::Vec3(500.0f, -5.0f, 500.0f));
        Enter(sea);
        EXPECT_LT(glm::distance(Car().transform().Position(), c.expected), 1e-3f);
    }
}

TEST_F(Game, SpawningFlashesWhiteAndFadesOut) {
    Control().SpawnPlayer(Control().PlayerSpawnPosList[0]->transform());
    // The flash is at full strength as soon as SpawnPlayer returns, before any frame has run.
    EXPECT_EQ(Ui().FlashEffect->alpha, 1.0f);
    EXPECT_TRUE(Control().ReSpawn);
    game.Step();
    EXPECT_LT(Ui().FlashEffect->alpha, 1.0f);
    game.StepSeconds(3.0f);
    // The fade ends at exactly 0, not below it, and the respawn flag is down by then.
    EXPECT_EQ(Ui().FlashEffect->alpha, 0.0f);
    EXPECT_FALSE(Control().ReSpawn);
}

TEST_F(Game, HoldingYStartsAPursuitEachFrame) {
    PoliceCarControl& police = *PoliceCarControl::instance;
    ASSERT_FALSE(police.Active());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_Y;
    auto* input = game.Engine().GetSystem<engine::Input>();
    // The input system gets the event directly and holds the key down until the matching key-up
    // arrives, so one event covers several frames.
    input->HandleEvent(e);
    game.Step();
    EXPECT_TRUE(police.Active());
    EXPECT_TRUE(Ui().MinimapPoliceIcon->ActiveSelf());
    // Each held frame starts it again: the escape window's clock keeps going back to 0.
    game.Step(2);
    EXPECT_LT(police.EscapeTimer, 0.1f);
    e.type = SDL_KEYUP;
    input->HandleEvent(e);
    // 30 frames at 60 a second are 0.5 s, so the clock, no longer restarted, must have passed 0.4.
    game.Step(30);
    EXPECT_GT(police.EscapeTimer, 0.4f);
}

// The city's own sea: a car that drives in is put back on land at once, on a road near where it
// fell in, or on the pedestrians' sidewalk when no road is near.
TEST_F(Game, TheCitysSeaPutsACarThatFallsInBackOnLand) {
    engine::GameObject* sea = nullptr;
    for (const auto& o : game.Engine().Objects())
        if (o->CompareTag("Sea") && o->GetComponent<engine::BoxCollider>()) sea = o.get();
    ASSERT_NE(sea, nullptr);
    auto* water = sea->GetComponent<engine::BoxCollider>();
    // The collider's centre is in the sea object's own space and has to be turned into a world
    // position before the car can be put there.
    const engine::Vec3 inside = sea->transform().TransformPoint(water->Center());
    Car().transform().SetPosition(inside);
    // No event is sent by hand here: the physics has to notice the overlap by itself within these
    // frames.
    game.Step(3);
    const engine::Vec3 p = Car().transform().Position();
    ASSERT_TRUE(PedestrianSidewalkControl::instance && PedestrianSidewalkControl::instance->ActiveSidewalk);
    // Measures to the sidewalk first and then to each waypoint, all raised by the same 0.74 m, and
    // keeps the smallest distance, since either kind of place is a valid answer.
    float nearest = glm::distance(p, PedestrianSidewalkControl::instance->ActiveSidewalk->transform().Position() +
                                         engine::Vec3(0.0f, 0.74f, 0.0f));
    for (const auto& o : game.Engine().Objects())
        if (o->CompareTag("Waypoint"))
            nearest = std::min(nearest, glm::distance(p, o->transform().Position() + engine::Vec3(0.0f, 0.74f, 0.0f)));
    // A metre of slack, because the car may move a little in the frames left after it is put back.
    EXPECT_LT(nearest, 1.0f);
}
