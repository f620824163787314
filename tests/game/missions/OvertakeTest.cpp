// Picking the line past traffic on a straight street (the car's lane along +Z, the oncoming lanes
// to its left): a slower car ahead is passed on the free side even while the car has slowed to its
// pace behind it, a car ahead going the pace the car wants is followed, and with every way round
// shut the car is told what holds it up and how far off that is.
#include "game/missions/Overtake.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec3;
using Car = Overtake::Car;

struct Street {
    std::vector<Vec3> points;
    std::vector<glm::vec2> room;
    // As far ahead as the follower reads the road: about 2 s and 15 m.
    explicit Street(int count = 24) {
        for (int i = 0; i < count; ++i) points.emplace_back(0.0f, 0.0f, Overtake::kStep * static_cast<float>(i));
        room.assign(points.size(), glm::vec2(10.6f, 5.4f)); // metres left and right of the lane
    }
    Overtake::Ahead Ahead() const { return {points, room}; }
};

Car Ahead(float metres, float right, float speed) { return {Vec3(right, 0, metres), Vec3(0, 0, speed)}; }

} // namespace

TEST(Overtake, TheLinePastTrafficAhead) {
    struct Case {
        const char* what;
        std::vector<Car> cars;
        float speed, pace; // m/s: now, and what the road allows
        int points;        // of road read ahead
        bool pullsOut;
    } cases[] = {
        {"a slower car ahead, the car already down to its pace", {Ahead(10, 0, 8)}, 8, 25, 12, true},
        {"a slower car ahead, the car still fast", {Ahead(25, 0, 8)}, 20, 25, 20, true},
        {"a car ahead at the pace wanted", {Ahead(10, 0, 25)}, 25, 25, 24, false},
        {"nothing ahead", {}, 20, 25, 20, false},
    };
    for (const Case& c : cases) {
        const Street street(c.points);
        Overtake overtake;
        const float offset = overtake.Choose(street.Ahead(), 0, c.speed, c.pace, c.cars);
        EXPECT_EQ(offset != 0, c.pullsOut) << c.what << ": offset " << offset;
        if (c.pullsOut) {
            EXPECT_GE(overtake.Clear(), Overtake::kStep * static_cast<float>(c.points - 2)) << c.what << ": clear to the end";
        }
    }
}

TEST(Overtake, WithEveryWayRoundShutItSaysWhatHoldsItUpAndHowFarOff) {
    Street street;
    // A slow car in the lane, one beside it in the outer lane, and the oncoming side busy.
    const std::vector<Car> cars{Ahead(12, 0, 6), Ahead(12, 4, 6), Ahead(30, -5.2f, -12), Ahead(30, -9.2f, -12), Ahead(20, -2.6f, -12)};
    Overtake overtake;
    EXPECT_EQ(overtake.Choose(street.Ahead(), 0, 6, 25, cars), 0.0f) << "it keeps to its lane";
    EXPECT_NEAR(overtake.BlockerSpeed(), 6.0f, 0.01f);
    EXPECT_NEAR(overtake.BlockerGap(), 12.0f, 0.01f) << "the distance to the car now, not where the lines meet it";
}
